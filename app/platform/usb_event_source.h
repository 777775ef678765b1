#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace qorvin {

// Tells when a USB device (or a storage medium) is attached or detached. Notifications come on
// the UI thread; attached() and detached() carry no device identity: listeners re-read what they
// care about.
class UsbEventSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts listening; a source that cannot listen on this system stays silent.
    virtual void start() {}

    // Calls `onAttached` and `onDetached` for every event while `receiver` lives. Each
    // listener (the SD cards, the recorder link, the USB watcher) subscribes once.
    void subscribe(QObject *receiver, std::function<void()> onAttached,
                   std::function<void()> onDetached);

Q_SIGNALS:
    void attached();
    void detached();
    // USB devices (not media) were plugged in, each with its product name, empty when it has
    // none. Follows the attached() of the same events; one notification may carry several.
    void usbDevicesAdded(const QStringList &productNames);
};

// A source that fires only when told to: for tests and systems without a device monitor.
class ManualUsbEventSource : public UsbEventSource {
    Q_OBJECT
public:
    using UsbEventSource::UsbEventSource;

    // A medium going in, or a device being plugged in.
    void simulateAttach() { Q_EMIT attached(); }
    void simulateUsbDevicesAdded(const QStringList &productNames) {
        Q_EMIT attached();
        Q_EMIT usbDevicesAdded(productNames);
    }
    void simulateDetach() { Q_EMIT detached(); }
};

// The implementation this build uses (libudev on Linux), not yet started.
std::unique_ptr<UsbEventSource> systemUsbEventSource();

} // namespace qorvin
