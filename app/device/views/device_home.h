#pragma once

#include "device/views/device_connection_widget.h"

#include <QWidget>

namespace qorvin {

class AppScaffold;
class DeviceCubit;
class DeviceManagementWidget;
class FirmwareBlocListener;
class FirmwareCubit;
class FirmwareUpdateWidget;

// The device page: the recorder card and the maintenance card side by side, the firmware card
// below them, and the firmware listener for as long as the page is shown.
class DeviceHome : public QWidget {
    Q_OBJECT
public:
    DeviceHome(DeviceCubit &device, FirmwareCubit &firmware,
               DeviceConnectionWidget::Registration registration, QWidget *parent = nullptr);

    DeviceConnectionWidget *connectionWidget() const { return connection_; }
    DeviceManagementWidget *managementWidget() const { return management_; }
    FirmwareUpdateWidget *firmwareWidget() const { return firmware_; }
    FirmwareBlocListener *listener() const { return listener_; }

private:
    DeviceConnectionWidget *connection_;
    DeviceManagementWidget *management_;
    FirmwareUpdateWidget *firmware_;
    FirmwareBlocListener *listener_;
};

} // namespace qorvin
