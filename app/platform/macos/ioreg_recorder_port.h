#pragma once

#include "platform/recorder_port.h"

namespace qorvin {

// The recorder as macOS's `ioreg` lists it: the USB device named "USB-DEV" first, any numbered
// USB modem of the serial clients as fallback. The node is /dev/tty.<name>.
class IoregRecorderPort : public RecorderPort {
public:
    QCoro::Task<QString> checktty() override;
    QCoro::Task<QStringList> checkttys() override;
    QString devicePath(const QString &ttyName) const override;
};

} // namespace qorvin
