#pragma once

#include "device/util/recorder_lock.h"

#include <QCoroTask>
#include <QStringList>

#include <memory>
#include <optional>

namespace qorvin {
class DeviceCubit;
}

namespace qorvin::cli {

// Looks for the recorder once, as the app's Refresh does. Returns the holder, its check ended
// (connected or disconnected) and still open for what comes next (a registration publishes
// through it), or nothing after saying on stderr why the recorder could not be read (another
// operation having it among the reasons). The check takes the recorder through `lock`.
QCoro::Task<std::unique_ptr<DeviceCubit>>
lookForRecorder(RecorderLocking lock = lockEachOperation());

// Looks for the recorder once and returns its connection arguments, or nothing after saying on
// stderr why there are none. A command that goes on to an operation passes a lock that keeps
// the recorder from the check on (keepFirstLock), so nobody comes between.
QCoro::Task<std::optional<QStringList>> connectedRecorder(RecorderLocking lock);

} // namespace qorvin::cli
