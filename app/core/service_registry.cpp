#include "core/service_registry.h"

#include <QCoroFuture>

#include <algorithm>

namespace qorvin {

ServiceRegistry &ServiceRegistry::instance() {
    static ServiceRegistry registry;
    return registry;
}

ServiceRegistry::~ServiceRegistry() {
    reset();
}

void ServiceRegistry::reset() {
    // Later entries may hold references to earlier ones, so they go first.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it)
        entries_.erase(*it);
    entries_.clear();
    order_.clear();
}

void ServiceRegistry::addEntry(std::type_index type, std::unique_ptr<Entry> entry) {
    if (entries_.contains(type))
        throw ServiceRegistryError("Service registered twice: " + entry->typeName);
    entries_.emplace(type, std::move(entry));
    order_.push_back(type);
}

ServiceRegistry::Entry &ServiceRegistry::entryFor(std::type_index type) {
    auto found = entries_.find(type);
    if (found == entries_.end())
        throw ServiceRegistryError(std::string("Service not registered: ") + type.name());
    return *found->second;
}

std::shared_ptr<void> ServiceRegistry::resolve(std::type_index type) {
    Entry &entry = entryFor(type);
    if (!entry.instance && entry.factory)
        entry.instance = entry.factory();
    if (!entry.instance)
        throw ServiceRegistryError("Service not ready yet: " + entry.typeName);
    return entry.instance;
}

QCoro::Task<std::shared_ptr<void>> ServiceRegistry::resolveAsync(std::type_index type) {
    Entry &entry = entryFor(type);
    if (entry.instance || entry.factory)
        co_return resolve(type);

    if (entry.building) {
        QFuture<void> built = entry.built;
        co_await built;
        Entry &after = entryFor(type);
        if (!after.instance)
            throw ServiceRegistryError("Service failed to start: " + after.typeName);
        // QCoro moves from whatever co_return names, so hand back a copy, never the entry.
        std::shared_ptr<void> shared = after.instance;
        co_return shared;
    }

    auto promise = std::make_shared<QPromise<void>>();
    entry.building = promise;
    entry.built = promise->future();
    promise->start();
    std::shared_ptr<void> made;
    try {
        made = co_await entry.asyncFactory();
    } catch (...) {
        entryFor(type).building.reset();
        promise->finish();
        throw;
    }
    Entry &after = entryFor(type);
    after.instance = std::move(made);
    after.building.reset();
    promise->finish();
    std::shared_ptr<void> shared = after.instance;
    co_return shared;
}

} // namespace qorvin
