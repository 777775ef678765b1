#include "core/process_runner.h"

#include "core/bounded_output.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QProcess>
#include <QPromise>
#include <QSet>
#include <QTimer>
#include <QVariant>

#include <memory>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace qorvin {

namespace {

constexpr int kStopGraceMs = 3000;

struct Children {
    QSet<QProcess *> running;
    bool stopped = false;
};

Children &children() {
    static Children all;
    return all;
}

void signalGroup(QProcess *process, int signal) {
    const qint64 pid = process->processId();
    if (pid > 0)
        ::kill(-static_cast<pid_t>(pid), signal);
}

} // namespace

void stopChildProcesses() {
    children().stopped = true;
    for (QProcess *process : std::as_const(children().running)) {
        process->setProperty("qorvinStopped", true);
        signalGroup(process, SIGTERM);
        QTimer::singleShot(kStopGraceMs, process, [process] {
            if (process->state() != QProcess::NotRunning)
                signalGroup(process, SIGKILL);
        });
    }
}

bool childProcessesStopped() {
    return children().stopped;
}

QCoro::Task<ProcessResult> runProcess(QString program, QStringList arguments,
                                      ProcessOptions options) {
    if (children().stopped) {
        ProcessResult refused;
        refused.stopped = true;
        refused.errorString = QStringLiteral("the application is stopping");
        co_return refused;
    }
    if (options.stop && options.stop->isRequested()) {
        ProcessResult cancelled;
        cancelled.cancelled = true;
        cancelled.errorString = QStringLiteral("stopped before it started");
        co_return cancelled;
    }
    // Closing the application is an orderly stop too: the children's groups end with it.
    static const bool stopOnQuit = [] {
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, &stopChildProcesses);
        return true;
    }();
    Q_UNUSED(stopOnQuit);
    auto process = std::make_unique<QProcess>();
    const pid_t parent = ::getpid();
    process->setChildProcessModifier([parent] {
        // A group of its own, so an orderly stop reaches the program's own children too; and
        // the kernel ends the program when this process dies, however it dies.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
    BoundedOutput stdOut(options.keptBytesPerEnd);
    BoundedOutput stdErr(options.keptBytesPerEnd);
    QObject::connect(
        process.get(), &QProcess::readyReadStandardOutput, process.get(),
        [&stdOut, raw = process.get()] { stdOut.append(raw->readAllStandardOutput()); });
    QObject::connect(
        process.get(), &QProcess::readyReadStandardError, process.get(),
        [&stdErr, raw = process.get()] { stdErr.append(raw->readAllStandardError()); });
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    if (!options.workingDirectory.isEmpty())
        process->setWorkingDirectory(options.workingDirectory);
    if (options.environment)
        process->setProcessEnvironment(*options.environment);

    ProcessResult result;
    // One promise settles on whichever comes: the end of the run, or the failure to start.
    // No time limit unless the caller sets one: an analysis may run for as long as it needs.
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
    children().running.insert(process.get());
    QTimer limit;
    if (options.timeLimit.count() > 0) {
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, process.get(), [raw = process.get()] {
            if (raw->state() == QProcess::NotRunning)
                return;
            raw->setProperty("qorvinTimedOut", true);
            signalGroup(raw, SIGKILL);
        });
        limit.start(options.timeLimit);
    }
    if (options.stop)
        QObject::connect(options.stop.data(), &StopRequest::requested, process.get(),
                         [raw = process.get()] {
                             if (raw->state() == QProcess::NotRunning)
                                 return;
                             raw->setProperty("qorvinCancelled", true);
                             if (raw->processId() > 0)
                                 signalGroup(raw, SIGKILL);
                             else
                                 QObject::connect(raw, &QProcess::started, raw,
                                                  [raw] { signalGroup(raw, SIGKILL); });
                         });
    QFuture<void> done = ended->future();
    co_await done;
    children().running.remove(process.get());

    result.started = !failedToStart;
    if (!result.started || process->exitStatus() == QProcess::CrashExit)
        result.errorString = process->errorString();
    if (result.started && process->exitStatus() == QProcess::NormalExit)
        result.exitCode = process->exitCode();
    stdOut.append(process->readAllStandardOutput());
    stdErr.append(process->readAllStandardError());
    result.stdOut = QString::fromUtf8(stdOut.text());
    result.stdErr = QString::fromUtf8(stdErr.text());
    result.stopped = process->property("qorvinStopped").toBool();
    result.timedOut = process->property("qorvinTimedOut").toBool();
    result.cancelled = process->property("qorvinCancelled").toBool();
    co_return result;
}

} // namespace qorvin
