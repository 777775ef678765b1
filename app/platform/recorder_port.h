#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

namespace qorvin {

// Finds the serial port under which the attached recorder shows up.
class RecorderPort {
public:
    virtual ~RecorderPort() = default;

    // The recorder's tty name, or the empty string when none is attached. Never throws.
    virtual QCoro::Task<QString> checktty() = 0;

    // The device node `mcumgr` opens for a tty name this port found.
    virtual QString devicePath(const QString &ttyName) const = 0;
};

// The implementation this build uses; the recorder simulator's when the development option
// for it is set.
std::shared_ptr<RecorderPort> systemRecorderPort();

} // namespace qorvin
