#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qorvin::test {

// The recorder simulator serving SMP on a pseudo-terminal (`mcumgr-simulator --serve-smp`),
// from the state file of the SimulatedRecorder that is alive (QORVIN_RECORDER_SIMULATOR). The
// port is reached through a link that follows the simulator to a new pseudo-terminal, as a
// stable device name follows a recorder that re-enumerates.
class SmpSimulator {
public:
    // `recorders` recorders at once: the first from the live SimulatedRecorder's state file, the
    // others (CPU ids 3000000002, 3000000003, ...) from files beside it (recorderStateFile).
    explicit SmpSimulator(int recorders = 1);
    ~SmpSimulator();
    SmpSimulator(const SmpSimulator &) = delete;
    SmpSimulator &operator=(const SmpSimulator &) = delete;

    // The first recorder's link, as the simulator printed it; empty when it did not start.
    QString port() const { return ports_.value(0); }
    // Every recorder's link, in order.
    QStringList ports() const { return ports_; }
    // What the simulator wrote to standard error so far.
    QString errors();
    bool running() const { return process_.state() == QProcess::Running; }

private:
    QTemporaryDir dir_;
    QProcess process_;
    QStringList ports_;
};

// The simulator program of the build's demo tools folder.
QString simulatorProgram();

// The state file of recorder `number` (1 is the live SimulatedRecorder's own) that SmpSimulator
// serves.
QString recorderStateFile(int number);

// Lays `changes` over recorder `number`'s state, key by key. A recorder without a state yet
// starts as a copy of the first one with its own CPU id (3000000000 + number).
void changeRecorder(int number, const QJsonObject &changes);

// State changes for a recorder that refuses every upload chunk with error code `rc`.
QJsonObject refusingUploads(int rc);

} // namespace qorvin::test
