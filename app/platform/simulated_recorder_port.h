#pragma once

#include "platform/recorder_port.h"

namespace qorvin {

// The simulated recorder of the development option (see recorder_simulator.h): the simulator
// says which port its recorder shows up under, if it is attached. The node is /dev/<name>.
class SimulatedRecorderPort : public RecorderPort {
public:
    QCoro::Task<QString> checktty() override;
    QString devicePath(const QString &ttyName) const override;
};

} // namespace qorvin
