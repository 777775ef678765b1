#pragma once

#include "device/device_state.h"

#include <QCoroTask>

#include <optional>

namespace qorvin::cli {

// Looks for the recorder once, as the app's Refresh does. Returns the state the check ended
// in (connected or disconnected), or nothing after saying on stderr why the recorder could not
// be read.
QCoro::Task<std::optional<DeviceState>> lookForRecorder();

// Looks for the recorder once and returns its connection arguments, or nothing after saying on
// stderr why there are none.
QCoro::Task<std::optional<QStringList>> connectedRecorder();

} // namespace qorvin::cli
