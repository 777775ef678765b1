#pragma once

#include "device/recorder/recorder_commands.h"

#include <QString>

namespace qorvin {

// Why a firmware operation ended in error, finer than its FirmwareErrorType: what a person needs
// to know to act on it.
struct FirmwareFailure {
    enum class Cause {
        none,
        // The recorder answered the command with an error code.
        refused,
        // It did not answer `echo` within the wait after its restart.
        noRestart,
        // What came back could not be read (damaged frames, a malformed answer).
        damagedAnswers,
        // Another program holds the recorder's port.
        portBusy,
        // Another operation (here or in another process) has the recorder.
        operationBusy,
        // The file is no firmware image; nothing was sent.
        notAnImage,
        // The recorder does not answer at all, or its port is gone.
        unreachable,
        // Anything else: the tool cannot run, the port may not be opened.
        other,
    };
    Cause cause = Cause::none;
    // The step that failed ("upload", "test", "reset", "restart", "confirm", "time", "list").
    QString step;
    // The recorder's or the tool's own words.
    QString detail;

    bool operator==(const FirmwareFailure &) const = default;
};

// The failure a command's reply tells, at `step`.
FirmwareFailure firmwareFailureOf(const RecorderReply &reply, const QString &step);

// What the recorder was asked at a step, as the object of "refused the ...".
QString firmwareStepRequest(const QString &step);

} // namespace qorvin
