#pragma once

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
// through it), or nothing after saying on stderr why the recorder could not be read.
QCoro::Task<std::unique_ptr<DeviceCubit>> lookForRecorder();

// Looks for the recorder once and returns its connection arguments, or nothing after saying on
// stderr why there are none.
QCoro::Task<std::optional<QStringList>> connectedRecorder();

} // namespace qorvin::cli
