#pragma once

#include "device/recorder/recorder_commands.h"
#include "device/several/several_recorders.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace qorvin {

class AsyncButton;
class DeviceCubit;

// The recorder card: whether a recorder is connected, its registration on the server and its
// battery.
class DeviceConnectionWidget : public QWidget {
    Q_OBJECT
public:
    struct Registration {
        // Whether the signed-in user may register recorders, taken when the card is built.
        bool mayRegister = false;
        // Registers the connected recorder; absent while registration is not available.
        std::function<QCoro::Task<>()> registerDevice;
        // Registers the recorder with a given CPU id, for the list of several recorders;
        // absent while registration is not available.
        RegisterRecorder registerEach;
    };

    DeviceConnectionWidget(DeviceCubit &device, Registration registration,
                           QWidget *parent = nullptr);

    AsyncButton *refreshButton() const { return refresh_; }
    QLabel *statusLabel() const { return status_; }
    AsyncButton *registerButton() const { return register_; }
    QPushButton *registeredMark() const { return registered_; }
    // Says that the server lookup failed; shown only then.
    QLabel *lookupError() const { return lookupError_; }
    QWidget *batteryLine() const { return battery_; }
    QLabel *batteryIcon() const { return batteryIcon_; }
    QLabel *batteryText() const { return batteryText_; }
    // Why an attached recorder cannot be reached; hidden while there is no such problem.
    QLabel *problemLabel() const { return problem_; }

private:
    void follow();
    static QString problemText(RecorderProblemKind kind);
    // What stands in the way, for the problem's tooltip; empty where the text says it all.
    static QString problemDetailText(RecorderProblemKind kind);

    DeviceCubit &device_;
    Registration registration_;
    QLabel *title_;
    AsyncButton *refresh_;
    QLabel *usbIcon_;
    QLabel *status_;
    AsyncButton *register_;
    QPushButton *registered_;
    QLabel *lookupError_;
    QWidget *battery_;
    QLabel *batteryIcon_;
    QLabel *batteryText_;
    QLabel *problem_;
};

} // namespace qorvin
