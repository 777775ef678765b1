#include "support/simulated_recorder.h"

#include "platform/recorder_simulator.h"
#include "support/test_support.h"
#include "test_paths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QtGlobal>

namespace qorvin::test {

SimulatedRecorder::SimulatedRecorder(const QJsonObject &changes) {
    QJsonObject state{
        {"tty", "ttySIM0"},
        {"attached", true},
        {"enumerateAfterChecks", 0},
        {"cpuid", "3735928559"},
        {"supplyMv", 4012},
        {"slots", QJsonArray{slot("1.1.0", QString(64, u'a'), true, true),
                             slot("1.0.0", QString(64, u'b'))}},
        {"restartSeconds", 0},
        {"failures", QJsonArray{}},
        {"calls", QJsonArray{}},
    };
    for (auto it = changes.begin(); it != changes.end(); ++it)
        state.insert(it.key(), it.value());
    writeFile(stateFile(), QJsonDocument(state).toJson());
    qputenv(kRecorderSimulatorVariable, stateFile().toUtf8());
}

SimulatedRecorder::~SimulatedRecorder() {
    qunsetenv(kRecorderSimulatorVariable);
}

QJsonObject SimulatedRecorder::state() const {
    return QJsonDocument::fromJson(readFile(stateFile())).object();
}

void SimulatedRecorder::change(const QJsonObject &changes) {
    QJsonObject current = state();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        current.insert(it.key(), it.value());
    writeFile(stateFile(), QJsonDocument(current).toJson());
}

QStringList SimulatedRecorder::calls() const {
    QStringList calls;
    for (const QJsonValue &call : state().value("calls").toArray())
        calls << call.toString();
    return calls;
}

int SimulatedRecorder::discoveries() const {
    return state().value("discoveries").toInt();
}

QJsonObject SimulatedRecorder::slot(const QString &version, const QString &hash, bool active,
                                    bool confirmed) {
    return {{"version", version},     {"hash", hash},     {"bootable", true},  {"active", active},
            {"confirmed", confirmed}, {"pending", false}, {"permanent", false}};
}

QStringList simulatorConn() {
    return {"--conntype", "serial", "--connstring", "dev=/dev/ttySIM0,baud=115200"};
}

QString makeFirmwareImage(const QString &path, const QString &version) {
    QProcess generator;
    generator.start(QStringLiteral(QORVIN_BUILD_TOOLS_DIR "/../../demo-tools/make-mcuboot-image"),
                    {"--version", version, path});
    generator.waitForFinished(60000);
    return QString::fromUtf8(generator.readAllStandardOutput()).trimmed();
}

} // namespace qorvin::test
