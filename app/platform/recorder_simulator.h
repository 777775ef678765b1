#pragma once

#include <QString>

#include <optional>

namespace qorvin {

// Development option: QORVIN_RECORDER_SIMULATOR names the state file of a simulated recorder.
// While it is set, the device layer finds that recorder and talks to it through the recorder
// simulator of the build's demo tools folder instead of the shipped `mcumgr`. A deployment
// never sets it.
inline constexpr auto kRecorderSimulatorVariable = "QORVIN_RECORDER_SIMULATOR";

// The state file named by the option; absent when it is not set.
std::optional<QString> recorderSimulatorStateFile();

// The simulator program: <assets>/../demo-tools/mcumgr-simulator.
QString recorderSimulatorPath();

} // namespace qorvin
