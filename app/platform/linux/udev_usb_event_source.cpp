#include "platform/linux/udev_usb_event_source.h"

#include "app_logger.h"

#include <QSocketNotifier>

#include <cstring>
#include <libudev.h>

namespace qorvin {

UdevUsbEventSource::UdevUsbEventSource(QObject *parent)
    : UsbEventSource(parent) {}

UdevUsbEventSource::~UdevUsbEventSource() {
    delete notifier_;
    if (monitor_)
        udev_monitor_unref(monitor_);
    if (udev_)
        udev_unref(udev_);
}

void UdevUsbEventSource::start() {
    if (monitor_)
        return;
    udev_ = udev_new();
    if (udev_)
        monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_ ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usb", "usb_device") < 0 ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "block", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
        AppLogger::instance().debug(QStringLiteral("USB events are not available here"));
        return;
    }
    notifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read);
    connect(notifier_, &QSocketNotifier::activated, this, &UdevUsbEventSource::readEvents);
}

void UdevUsbEventSource::readEvents() {
    // The monitor's socket does not block: read until it is drained.
    while (udev_device *device = udev_monitor_receive_device(monitor_)) {
        const char *action = udev_device_get_action(device);
        const char *subsystem = udev_device_get_subsystem(device);
        const bool isBlock = subsystem && std::strcmp(subsystem, "block") == 0;
        if (action && std::strcmp(action, "add") == 0)
            Q_EMIT attached();
        else if (action && std::strcmp(action, "remove") == 0)
            Q_EMIT detached();
        // A reader that stays plugged in reports a card going in or out as a medium change.
        else if (action && isBlock && std::strcmp(action, "change") == 0)
            Q_EMIT attached();
        udev_device_unref(device);
    }
}

} // namespace qorvin
