#pragma once

#include "core/process_runner.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>

namespace qorvin {

// The four connection arguments that select the recorder's serial port at 115200 baud, built
// by plain concatenation from the port's device node (dev=/dev/tty.usbmodem101,baud=115200).
QStringList connectionArguments(const QString &devicePath);

// The device node back out of connection arguments ("dev=NODE,baud=115200"); the fourth
// argument as it is when it has another form.
QString connectionPort(const QStringList &conn);

// How long one run of `mcumgr` may take. The tool gives up on a silent recorder by itself after
// a few seconds; this bound is for a tool that never ends (a hung port, a stuck child).
struct McumgrTimeLimits {
    // Any command but an upload: well above the tool's own time-outs and retries.
    std::chrono::milliseconds perCommand{30000};
    // An upload gets `perCommand` plus its image's size at this rate: a quarter of what a
    // serial link at 115200 baud carries once the protocol's encoding is paid, so a slow but
    // working upload is never cut short.
    qint64 uploadBytesPerSecond = 2048;

    // The limit for one run with these command words (`image upload FILE` by FILE's size).
    std::chrono::milliseconds forCommand(const QStringList &words) const;
};

// Runs `mcumgr` at `executable` with the connection arguments followed by `words`, each a
// separate argument, and waits for it, at most as long as `limits` allow: a run past its limit
// is killed and fails (exit code -1, `timedOut`).
// A run whose `stop` is requested is killed at once (`cancelled`).
QCoro::Task<ProcessResult> runMcumgr(QString executable, QStringList conn, QStringList words,
                                     McumgrTimeLimits limits = {}, QPointer<StopRequest> stop = {});

} // namespace qorvin
