/*
 * Joins the source's signal to devicesAdded directly, so the product names pass through untouched.
 */
#include "usb_added_source.h"

#include "platform/usb_event_source.h"

namespace qorvin::shell {

void UsbAddedSource::listenTo(UsbEventSource &source) {
    connect(&source, &UsbEventSource::usbDevicesAdded, this, &UsbAddedSource::devicesAdded);
}

} // namespace qorvin::shell
