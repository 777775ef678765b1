#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace qorvin {

// Tells when a USB device (or a storage medium) is attached or detached. Notifications come on
// the UI thread and carry no device identity: listeners re-read what they care about.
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
};

// A source that fires only when told to: for tests and systems without a device monitor.
class ManualUsbEventSource : public UsbEventSource {
    Q_OBJECT
public:
    using UsbEventSource::UsbEventSource;

    void simulateAttach() { Q_EMIT attached(); }
    void simulateDetach() { Q_EMIT detached(); }
};

// The implementation this build uses (libudev on Linux), not yet started.
std::unique_ptr<UsbEventSource> systemUsbEventSource();

} // namespace qorvin
