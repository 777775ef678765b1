#pragma once

#include <QCoroTask>
#include <QString>

#include <stdexcept>

namespace qorvin {

// Why start-up stopped, in words for the user (the configuration problem it met).
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SetupOptions {
    // The configuration file; empty means ".env" among the assets.
    QString envPath;
};

// Loads the configuration and fills the service registry in its fixed order. Fails with a
// StartupError when the configuration is missing, empty or lacks BASEURL_GRAPHQL; the registry
// is then incomplete and no screen may be built on it.
QCoro::Task<> setup(SetupOptions options = {});

} // namespace qorvin
