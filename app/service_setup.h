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

struct SetupOptions {
    // The configuration file; empty means ".env" among the assets.
    QString envPath;
    // Where USB attach/detach events come from; absent means the system's own monitor.
    std::function<std::unique_ptr<UsbEventSource>()> usbEvents = {};
};

// Loads the configuration and fills the service registry in its fixed order. Fails with a
// StartupError when the configuration is missing, empty or lacks BASEURL_GRAPHQL; the registry
// is then incomplete and no screen may be built on it.
QCoro::Task<> setup(SetupOptions options = {});

// The USB attach/detach handlers: an attach re-reads the cards after a moment for the system
// to mount them, a detach re-reads them at once.
void listenToUsbEvents(UsbEventSource &source);

} // namespace qorvin
