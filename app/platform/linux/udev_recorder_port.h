#pragma once

#include "platform/recorder_port.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qorvin {

// One serial device of the `tty` subsystem, as udev describes it.
struct TtyCandidate {
    // The kernel name, which is also the node's name under /dev (ttyACM0).
    QString name;
    // The "product" attribute of the USB device it belongs to; empty when it has none.
    QString usbProduct;
    // Whether it sits on a USB device at all.
    bool onUsb = false;
};

// The recorders among the serial devices: every USB one whose product is "USB-DEV"; failing
// that, every ttyACM*; none when neither exists. Candidates are taken in name order (ttyACM2
// before ttyACM10), so the order does not depend on udev's listing order.
QStringList chooseRecorderTtys(QList<TtyCandidate> candidates);

// The first of chooseRecorderTtys(), or the empty string: the recorder a single-recorder view
// shows.
QString chooseRecorderTty(QList<TtyCandidate> candidates);

// The recorder as udev lists it on Linux. The node is its own link /dev/qorvin-recorder-<serial>
// when the package's udev rule made one, else its /dev/serial/by-id link, else /dev/<name>.
class UdevRecorderPort : public RecorderPort {
public:
    QCoro::Task<QString> checktty() override;
    QCoro::Task<QStringList> checkttys() override;
    QString devicePath(const QString &ttyName) const override;
};

} // namespace qorvin
