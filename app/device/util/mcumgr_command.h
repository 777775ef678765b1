#pragma once

#include "core/process_runner.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace qorvin {

// The four connection arguments that select the recorder's serial port at 115200 baud, built
// by plain concatenation from the port's device node (dev=/dev/tty.usbmodem101,baud=115200).
QStringList connectionArguments(const QString &devicePath);

// The device node back out of connection arguments ("dev=NODE,baud=115200"); the fourth
// argument as it is when it has another form.
QString connectionPort(const QStringList &conn);

// Runs `mcumgr` at `executable` with the connection arguments followed by `words`, each a
// separate argument, and waits for it. No time limit: the tool's own time-outs apply.
QCoro::Task<ProcessResult> runMcumgr(QString executable, QStringList conn, QStringList words);

} // namespace qorvin
