#include "platform/linux/udev_usb_event_source.h"

#include "app_logger.h"

#include <QSocketNotifier>

#include <cstring>
#include <libudev.h>

namespace qorvin {

namespace {

// The name the device gives itself, else the one the USB ID database has for it.
QString productName(udev_device *device) {
    const char *value = udev_device_get_sysattr_value(device, "product");
    if (!value || !*value)
        value = udev_device_get_property_value(device, "ID_MODEL_FROM_DATABASE");
    if (!value || !*value)
        value = udev_device_get_property_value(device, "ID_MODEL");
    return value ? QString::fromUtf8(value).trimmed() : QString();
}

} // namespace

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
    // Devices plugged in together arrive together: the USB watcher hears of them at once.
    QStringList usbProducts;
    // The monitor's socket does not block: read until it is drained.
    while (udev_device *device = udev_monitor_receive_device(monitor_)) {
        const char *action = udev_device_get_action(device);
        const char *subsystem = udev_device_get_subsystem(device);
        const bool isBlock = subsystem && std::strcmp(subsystem, "block") == 0;
        if (action && std::strcmp(action, "add") == 0) {
            Q_EMIT attached();
            if (!isBlock)
                usbProducts.append(productName(device));
        } else if (action && std::strcmp(action, "remove") == 0)
            Q_EMIT detached();
        // A reader that stays plugged in reports a card going in or out as a medium change.
        else if (action && isBlock && std::strcmp(action, "change") == 0)
            Q_EMIT attached();
        udev_device_unref(device);
    }
    if (!usbProducts.isEmpty())
        Q_EMIT usbDevicesAdded(usbProducts);
}

} // namespace qorvin
