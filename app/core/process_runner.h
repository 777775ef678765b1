#pragma once

#include "core/stop_request.h"

#include <QCoroTask>
#include <QPointer>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace qorvin {

struct ProcessResult {
    // False when the program could not be started at all (missing, not executable).
    bool started = false;
    // The program's exit status; -1 when it did not start or was killed by a signal.
    int exitCode = -1;
    QString stdOut;
    QString stdErr;
    // The system's reason when the program did not start or crashed.
    QString errorString;
    // The program was ended (or never started) because the application is stopping.
    bool stopped = false;
    // The program was killed because it ran past its time limit.
    bool timedOut = false;
    // The program was killed (or never started) because its caller asked it to stop.
    bool cancelled = false;

    bool succeeded() const { return started && exitCode == 0; }
};

struct ProcessOptions {
    QString workingDirectory;
    std::optional<QProcessEnvironment> environment;
    // How much of each stream's beginning and of its end is kept; the middle of longer
    // output is cut.
    qsizetype keptBytesPerEnd = 4 << 20;
    // How long the program may run before its process group is killed; zero for no limit.
    std::chrono::milliseconds timeLimit{0};
    // When requested, the program's process group is killed at once (for work that may be
    // abandoned half-way, such as a read-only query).
    QPointer<StopRequest> stop;
};

// Runs a program with an argument list (never through a shell) and waits, without blocking the
// event loop, until it ends (or its time limit, if any, has passed). Both streams are collected
// (bounded) and decoded as UTF-8. The child runs in a process group of its own and is killed by the
// kernel when this process dies.
QCoro::Task<ProcessResult> runProcess(QString program, QStringList arguments,
                                      ProcessOptions options = {});

// An orderly stop: every running child's process group is asked to end (and killed if it has
// not after a grace period), and programs started from now on are not run. Their results say
// `stopped`.
void stopChildProcesses();
bool childProcessesStopped();

} // namespace qorvin
