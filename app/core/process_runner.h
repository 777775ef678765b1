#pragma once

#include <QCoroTask>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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

    bool succeeded() const { return started && exitCode == 0; }
};

struct ProcessOptions {
    QString workingDirectory;
    std::optional<QProcessEnvironment> environment;
};

// Runs a program with an argument list (never through a shell) and waits, without blocking the
// event loop, until it ends. Both streams are collected and decoded as UTF-8.
QCoro::Task<ProcessResult> runProcess(QString program, QStringList arguments,
                                      ProcessOptions options = {});

} // namespace qorvin
