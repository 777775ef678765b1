#include "support/smp_simulator.h"

#include "platform/recorder_simulator.h"
#include "support/test_support.h"
#include "test_paths.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace qorvin::test {

QString simulatorProgram() {
    return QStringLiteral(QORVIN_BUILD_TOOLS_DIR "/../../demo-tools/mcumgr-simulator");
}

QString recorderStateFile(int number) {
    const QString first = qEnvironmentVariable(kRecorderSimulatorVariable);
    if (number == 1)
        return first;
    QString stem = first;
    if (stem.endsWith(QLatin1String(".json")))
        stem.chop(5);
    return stem + QStringLiteral("-%1.json").arg(number);
}

void changeRecorder(int number, const QJsonObject &changes) {
    const QString path = recorderStateFile(number);
    // A new recorder starts as a copy of the first with a CPU id of its own.
    const bool exists = QFileInfo::exists(path);
    QJsonObject state =
        QJsonDocument::fromJson(readFile(exists ? path : recorderStateFile(1))).object();
    if (!exists)
        state.insert("cpuid", QString::number(3000000000LL + number));
    for (auto it = changes.begin(); it != changes.end(); ++it)
        state.insert(it.key(), it.value());
    writeFile(path, QJsonDocument(state).toJson());
}

QJsonObject refusingUploads(int rc) {
    return {{"smpFaults", QJsonArray{QJsonObject{
                              {"command", "image upload"},
                              {"fault", "rc"},
                              {"rc", rc},
                          }}}};
}

SmpSimulator::SmpSimulator(int recorders) {
    const QString link = dir_.path() + QStringLiteral("/recorder-port");
    process_.start(simulatorProgram(),
                   {QStringLiteral("--serve-smp"), QStringLiteral("--link"), link,
                    QStringLiteral("--recorders"), QString::number(recorders)});
    if (!process_.waitForStarted(10000))
        return;
    while (ports_.size() < recorders) {
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        if (!process_.canReadLine())
            break;
        ports_ << QString::fromUtf8(process_.readLine()).trimmed();
    }
}

SmpSimulator::~SmpSimulator() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString SmpSimulator::errors() {
    return QString::fromUtf8(process_.readAllStandardError());
}

} // namespace qorvin::test
