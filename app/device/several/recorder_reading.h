#pragma once

#include "device/device_state.h"
#include "device/recorder/recorder_commands.h"
#include "device/recorder/recorder_transport.h"
#include "device/util/get_mcumgr_binary.h"
#include "device/util/mcumgr_command.h"
#include "device/util/recorder_lock.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qorvin {

// How the recorders are reached: the same choices a single recorder's state holders take.
struct RecorderAccess {
    // Absent: the configured choice.
    std::optional<RecorderTransport> transport;
    std::function<QCoro::Task<QString>()> mcumgrPath = getMcumgrBinaryPath;
    NativeRecorderOptions native;
    McumgrTimeLimits timeLimits;
};

// What one recorder reported when it was read.
struct RecorderReading {
    // Its device node.
    QString port;
    // `connected` with what it reported, `disconnected` when its port has gone, `initial` when
    // it could not be read (see `problem`).
    DeviceState state;
    QString problem;
    RecorderProblemKind problemKind = RecorderProblemKind::none;
};

// Reads the recorder on `port` once, as a device check does (statistics, CPU id, versions),
// taking it through `lock` for the time it asks.
QCoro::Task<RecorderReading> readRecorder(QString port, RecorderLocking lock,
                                          RecorderAccess access);

// Reads every recorder at `ports` side by side, each under a lock of its own; in the order of
// `ports`.
QCoro::Task<QList<RecorderReading>> readRecorders(QStringList ports, RecorderAccess access);

} // namespace qorvin
