#include "support/smp_simulator.h"

#include "test_paths.h"

namespace qorvin::test {

QString simulatorProgram() {
    return QStringLiteral(QORVIN_BUILD_TOOLS_DIR "/../../demo-tools/mcumgr-simulator");
}

SmpSimulator::SmpSimulator() {
    const QString link = dir_.path() + QStringLiteral("/recorder-port");
    process_.start(simulatorProgram(),
                   {QStringLiteral("--serve-smp"), QStringLiteral("--link"), link});
    if (!process_.waitForStarted(10000))
        return;
    while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
    }
    port_ = QString::fromUtf8(process_.readLine()).trimmed();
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
