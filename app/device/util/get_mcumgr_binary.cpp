#include "device/util/get_mcumgr_binary.h"

#include "core/app_paths.h"
#include "core/process_runner.h"
#include "platform/recorder_simulator.h"

#include <QCoreApplication>
#include <QDir>

namespace qorvin {

QString mcumgrToolsDir() {
#if defined(Q_OS_MACOS)
    return QDir::cleanPath(
        QCoreApplication::applicationDirPath() +
        QStringLiteral("/../Frameworks/App.framework/Resources/ui_assets/assets/bin"));
#else
    return AppPaths::toolsDir();
#endif
}

QString mcumgrBinaryName(const QString &machine) {
    const QString trimmed = machine.trimmed();
    const bool arm = trimmed == QLatin1String("arm64") || trimmed == QLatin1String("aarch64");
    return arm ? QStringLiteral("mcumgr_arm64") : QStringLiteral("mcumgr_amd64");
}

QCoro::Task<QString> getMcumgrBinaryPath() {
    if (recorderSimulatorStateFile())
        co_return recorderSimulatorPath();
    const QStringList arguments{QLatin1String("-m")};
    const ProcessResult uname = co_await runProcess(QLatin1String("uname"), arguments);
    const QString machine = uname.started ? uname.stdOut : QStringLiteral("arm64");
    co_return mcumgrToolsDir() + QLatin1Char('/') + mcumgrBinaryName(machine);
}

} // namespace qorvin
