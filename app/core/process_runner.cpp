#include "core/process_runner.h"

#include <QCoroFuture>
#include <QFuture>
#include <QProcess>
#include <QPromise>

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

    // finished() does not come for a program that never started; the change to NotRunning
    // does. It is awaited through a future: awaiting stateChanged itself (a private signal)
    // binds a null reference inside QCoro, which the sanitizers report.
    auto ended = std::make_shared<QPromise<void>>();
    ended->start();
    QFuture<void> endedFuture = ended->future();
    QObject::connect(process.get(), &QProcess::stateChanged, process.get(),
                     [ended](QProcess::ProcessState state) {
                         if (state == QProcess::NotRunning && !ended->future().isFinished())
                             ended->finish();
                     });

    QObject::connect(process.get(), &QProcess::errorOccurred, process.get(),
                     [ended](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart && !ended->future().isFinished())
                             ended->finish();
                     });

    process->start(QIODevice::ReadOnly);
    if (!failedToStart && process->state() != QProcess::NotRunning)
        co_await endedFuture;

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
