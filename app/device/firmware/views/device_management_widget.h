#pragma once

#include <QWidget>

class QLabel;

namespace qorvin {

class AsyncButton;
class DeviceCubit;
class FirmwareCubit;

// The maintenance card's content: restart the recorder or set its clock, each after a
// confirmation. Both need a connected recorder.
class DeviceManagementWidget : public QWidget {
    Q_OBJECT
public:
    DeviceManagementWidget(DeviceCubit &device, FirmwareCubit &firmware, QWidget *parent = nullptr);

    AsyncButton *resetButton() const { return reset_; }
    AsyncButton *clockButton() const { return clock_; }

private:
    void follow();

    DeviceCubit &device_;
    FirmwareCubit &firmware_;
    QLabel *title_;
    AsyncButton *reset_;
    AsyncButton *clock_;
};

} // namespace qorvin
