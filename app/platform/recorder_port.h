#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>

namespace qorvin {

// Finds the serial port under which the attached recorder shows up.
class RecorderPort {
public:
    virtual ~RecorderPort() = default;

    // The recorder's tty name, or the empty string when none is attached. Never throws.
    virtual QCoro::Task<QString> checktty() = 0;

    // Every attached recorder's tty name, in the order discovery meets them; the first is the
    // one checktty() names. Empty when none is attached. Never throws.
    virtual QCoro::Task<QStringList> checkttys();

    // The device node `mcumgr` opens for a tty name this port found.
    virtual QString devicePath(const QString &ttyName) const = 0;
};

// The implementation this build uses; the recorder simulator's when the development option
// for it is set.
std::shared_ptr<RecorderPort> systemRecorderPort();

// The device nodes of every attached recorder, in discovery order, without repeats (two names
// discovery gives for one node count once).
QCoro::Task<QStringList> findRecorderPorts(std::shared_ptr<RecorderPort> port);

} // namespace qorvin
