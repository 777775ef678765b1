#include "core/process_runner.h"

#include <QCoroFuture>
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
    // One promise settles on whichever comes: the end of the run, or the failure to start.
    // No time limit: an analysis may run for as long as it needs.
    auto ended = std::make_shared<QPromise<void>>();
    ended->start();
    const auto settle = [ended] {
        if (!ended->future().isFinished())
            ended->finish();
    };
    bool failedToStart = false;
    QObject::connect(process.get(), &QProcess::finished, process.get(), settle);
    QObject::connect(process.get(), &QProcess::errorOccurred, process.get(),
                     [&failedToStart, settle](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             failedToStart = true;
                             settle();
                         }
                     });
    process->start(QIODevice::ReadOnly);
    QFuture<void> done = ended->future();
    co_await done;

    result.started = !failedToStart;
    if (!result.started || process->exitStatus() == QProcess::CrashExit)
        result.errorString = process->errorString();
    if (result.started && process->exitStatus() == QProcess::NormalExit)
        result.exitCode = process->exitCode();
    result.stdOut = QString::fromUtf8(process->readAllStandardOutput());
    result.stdErr = QString::fromUtf8(process->readAllStandardError());
    co_return result;
}

} // namespace qorvin
