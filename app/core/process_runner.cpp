#include "core/process_runner.h"

#include <QCoroSignal>
#include <QProcess>

#include <memory>

namespace qorvin {

QCoro::Task<ProcessResult> runProcess(QString program, QStringList arguments,
                                      ProcessOptions options) {
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    if (!options.workingDirectory.isEmpty())
        process->setWorkingDirectory(options.workingDirectory);
    if (options.environment)
        process->setProcessEnvironment(*options.environment);

    ProcessResult result;
    bool failedToStart = false;
    QObject::connect(process.get(), &QProcess::errorOccurred, process.get(),
                     [&failedToStart](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             failedToStart = true;
                     });

    process->start(QIODevice::ReadOnly);
    // finished() does not come for a program that never started; errorOccurred() does.
    if (!failedToStart && process->state() != QProcess::NotRunning) {
        while (process->state() != QProcess::NotRunning && !failedToStart)
            co_await qCoro(process.get(), &QProcess::stateChanged);
    }

    if (failedToStart || process->exitStatus() == QProcess::CrashExit) {
        result.errorString = process->errorString();
    }
    result.started = !failedToStart;
    if (result.started && process->exitStatus() == QProcess::NormalExit)
        result.exitCode = process->exitCode();
    result.stdOut = QString::fromUtf8(process->readAllStandardOutput());
    result.stdErr = QString::fromUtf8(process->readAllStandardError());
    co_return result;
}

} // namespace qorvin
