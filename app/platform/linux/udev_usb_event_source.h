#pragma once

#include "platform/usb_event_source.h"

struct udev;
struct udev_monitor;
class QSocketNotifier;

namespace qorvin {

// Listens to the kernel's device events through libudev: USB devices, and block devices too,
// since a card in a built-in reader raises no USB event. The monitor's socket is watched on
// the thread that starts it.
class UdevUsbEventSource : public UsbEventSource {
    Q_OBJECT
public:
    explicit UdevUsbEventSource(QObject *parent = nullptr);
    ~UdevUsbEventSource() override;

    void start() override;

private:
    void readEvents();

    udev *udev_ = nullptr;
    udev_monitor *monitor_ = nullptr;
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace qorvin
