#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

#include <stdexcept>

namespace qorvin {

class UsbEventSource;

// Why start-up stopped, in words for the user (the configuration problem it met).
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MessageChannels;
class RootContext;

struct SetupOptions {
    using Navigation = std::function<void(RootContext &root, const QString &location)>;

    // The configuration file; empty means ".env" among the assets.
    QString envPath;
    // Where USB attach/detach events come from; absent means the system's own monitor.
    std::function<std::unique_ptr<UsbEventSource>()> usbEvents = {};
    // The connection to the native shell; without one (tests, the command line) the login
    // item and the routing events are left out.
    MessageChannels *channels = nullptr;
    // How a routing event moves the mounted root screen to a location.
    Navigation navigate = {};
};

// Loads the configuration and fills the service registry in its fixed order. Without a
// configuration (the file absent or setting no key) it stops before the GraphQL client and the
// sign-in, which are then not registered. Fails with a StartupError when the file cannot be
// read, lacks BASEURL_GRAPHQL or names an address that is neither https nor loopback http; the
// registry is then incomplete and no screen may be built on it.
QCoro::Task<> setup(SetupOptions options = {});

// Steps 13 to 16 of the set-up: the GraphQL client, the four repositories on it, the
// identity-provider client provider and AuthBloc. Needs the configuration loaded and the
// navigator key, preference store, clock and log hub registered; fails with an EnvError
// naming BASEURL_GRAPHQL when the endpoint is missing. The command line uses it too.
void registerGraphQlAndAuthServices();
// The USB attach/detach handlers: an attach re-reads the cards after a moment for the system
// to mount them, a detach re-reads them at once.
void listenToUsbEvents(UsbEventSource &source);

} // namespace qorvin
