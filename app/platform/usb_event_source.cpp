#include "platform/usb_event_source.h"

#include "platform/linux/udev_usb_event_source.h"

namespace qorvin {

void UsbEventSource::subscribe(QObject *receiver, std::function<void()> onAttached,
                               std::function<void()> onDetached) {
    connect(this, &UsbEventSource::attached, receiver, std::move(onAttached));
    connect(this, &UsbEventSource::detached, receiver, std::move(onDetached));
}

std::unique_ptr<UsbEventSource> systemUsbEventSource() {
    return std::make_unique<UdevUsbEventSource>();
}

} // namespace qorvin
