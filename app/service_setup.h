#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

#include <stdexcept>

namespace qorvin {

// Why start-up stopped, in words for the user (the configuration problem it met).
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MessageChannels;
class RootContext;

struct SetupOptions {
    using Navigation = std::function<void(RootContext &root, const QString &location)>;

    SetupOptions(QString envPath = {}, MessageChannels *channels = nullptr,
                 Navigation navigate = {})
        : envPath(std::move(envPath))
        , channels(channels)
        , navigate(std::move(navigate)) {}

    // The configuration file; empty means ".env" among the assets.
    QString envPath;
    // The connection to the native shell; without one (tests, the command line) the login
    // item and the routing events are left out.
    MessageChannels *channels = nullptr;
    // How a routing event moves the mounted root screen to a location.
    Navigation navigate;
};

// Loads the configuration and fills the service registry in its fixed order. Fails with a
// StartupError when the configuration is missing, empty or lacks BASEURL_GRAPHQL; the registry
// is then incomplete and no screen may be built on it.
QCoro::Task<> setup(SetupOptions options = {});

} // namespace qorvin
