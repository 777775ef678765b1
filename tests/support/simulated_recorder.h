#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qorvin::test {

// A recorder played by the recorder simulator of the build's demo tools folder: its state file
// lives in a temporary folder and the development option points the device layer at it while
// this object lives.
class SimulatedRecorder {
public:
    // Starts from an attached recorder on ttySIM0 (CPU id 3735928559, 4012 mV, 1.1.0 in slot 0
    // and 1.0.0 in slot 1), with `changes` laid over it key by key.
    explicit SimulatedRecorder(const QJsonObject &changes = {});
    ~SimulatedRecorder();
    SimulatedRecorder(const SimulatedRecorder &) = delete;
    SimulatedRecorder &operator=(const SimulatedRecorder &) = delete;

    QJsonObject state() const;
    // Lays `changes` over the current state, key by key.
    void change(const QJsonObject &changes);
    // The command words of every `mcumgr` run so far, in order.
    QStringList calls() const;
    // How often the recorder's port was looked for.
    int discoveries() const;
    QString stateFile() const { return dir_.path() + QStringLiteral("/recorder.json"); }

    // One `image` entry of the state.
    static QJsonObject slot(const QString &version, const QString &hash, bool active = false,
                            bool confirmed = false);

private:
    QTemporaryDir dir_;
};

// The connection arguments that reach the simulated recorder on ttySIM0.
QStringList simulatorConn();

// Writes a valid MCUboot image of `version` to `path` with the build's image generator and
// returns its hash as `image list` shows it.
QString makeFirmwareImage(const QString &path, const QString &version);

} // namespace qorvin::test
