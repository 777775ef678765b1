#include "platform/simulated_recorder_port.h"

#include "core/process_runner.h"
#include "platform/recorder_simulator.h"

#include <QDebug>

namespace qorvin {

QCoro::Task<QString> SimulatedRecorderPort::checktty() {
    const QString simulator = recorderSimulatorPath();
    const QStringList arguments{QLatin1String("--simulator-discover")};
    const ProcessResult result = co_await runProcess(simulator, arguments);
    if (!result.succeeded()) {
        qDebug().noquote() << "Error checking for device";
        qDebug().noquote() << "recorder simulator" << simulator << "failed:"
                           << (result.started ? result.stdErr.trimmed() : result.errorString);
        co_return QString();
    }
    co_return result.stdOut.trimmed();
}

QString SimulatedRecorderPort::devicePath(const QString &ttyName) const {
    return QStringLiteral("/dev/") + ttyName;
}

} // namespace qorvin
