#include "platform/recorder_port.h"

#include "platform/recorder_port_override.h"
#include "platform/recorder_simulator.h"
#include "platform/simulated_recorder_port.h"

#include <QtGlobal>

#if defined(Q_OS_MACOS)
#include "platform/macos/ioreg_recorder_port.h"
#else
#include "platform/linux/udev_recorder_port.h"
#endif

namespace qorvin {

std::shared_ptr<RecorderPort> systemRecorderPort() {
    if (const std::optional<QString> path = recorderPortOverride())
        return std::make_shared<OverriddenRecorderPort>(*path);
    if (recorderSimulatorStateFile())
        return std::make_shared<SimulatedRecorderPort>();
#if defined(Q_OS_MACOS)
    return std::make_shared<IoregRecorderPort>();
#else
    return std::make_shared<UdevRecorderPort>();
#endif
}

} // namespace qorvin
