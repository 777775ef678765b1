#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace qorvin::test {

// The recorder simulator serving SMP on a pseudo-terminal (`mcumgr-simulator --serve-smp`),
// from the state file of the SimulatedRecorder that is alive (QORVIN_RECORDER_SIMULATOR). The
// port is reached through a link that follows the simulator to a new pseudo-terminal, as a
// stable device name follows a recorder that re-enumerates.
class SmpSimulator {
public:
    SmpSimulator();
    ~SmpSimulator();
    SmpSimulator(const SmpSimulator &) = delete;
    SmpSimulator &operator=(const SmpSimulator &) = delete;

    // The link, as the simulator printed it; empty when it did not start.
    QString port() const { return port_; }
    // What the simulator wrote to standard error so far.
    QString errors();
    bool running() const { return process_.state() == QProcess::Running; }

private:
    QTemporaryDir dir_;
    QProcess process_;
    QString port_;
};

// The simulator program of the build's demo tools folder.
QString simulatorProgram();

} // namespace qorvin::test
