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
class RecorderListWidget;

// The device page: the recorder card and the maintenance card side by side, the firmware card
// below them, and the firmware listener for as long as the page is shown. While more than one
// recorder is attached, the list of them comes first, for actions on several at once; the cards
// below stay those of the first recorder.
class DeviceHome : public QWidget {
    Q_OBJECT
public:
    DeviceHome(DeviceCubit &device, FirmwareCubit &firmware,
               DeviceConnectionWidget::Registration registration, QWidget *parent = nullptr);

    DeviceConnectionWidget *connectionWidget() const { return connection_; }
    DeviceManagementWidget *managementWidget() const { return management_; }
    FirmwareUpdateWidget *firmwareWidget() const { return firmware_; }
    FirmwareBlocListener *listener() const { return listener_; }
    RecorderListWidget *recorderList() const { return list_; }
    // The list's card, shown only while two or more recorders are attached.
    QWidget *recorderListCard() const { return listCard_; }

private:
    DeviceConnectionWidget *connection_;
    DeviceManagementWidget *management_;
    FirmwareUpdateWidget *firmware_;
    FirmwareBlocListener *listener_;
    RecorderListWidget *list_;
    QWidget *listCard_;
};

} // namespace qorvin
