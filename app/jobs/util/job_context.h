#pragma once

#include "core/navigator_key.h"
#include "core/service_registry.h"

namespace qorvin {

// The root context the jobs reach settings through; null when none is mounted (or no key has
// been registered at all).
inline RootContext *currentRootContext() {
    ServiceRegistry &registry = ServiceRegistry::instance();
    if (!registry.isRegistered<NavigatorKey>())
        return nullptr;
    return registry.get<NavigatorKey>().currentContext();
}

} // namespace qorvin
