#pragma once

#include <QCoroTask>
#include <QString>

namespace qorvin {

// Where the shipped `mcumgr` executables live: the application's tools folder.
QString mcumgrToolsDir();

// The executable for a processor as `uname -m` names it: mcumgr_arm64 for ARM (arm64 on macOS,
// aarch64 on Linux), mcumgr_amd64 for anything else.
QString mcumgrBinaryName(const QString &machine);

// The absolute path of the `mcumgr` executable for this machine, asking `uname -m` each time
// (ARM when it cannot be run); the recorder simulator while its development option is set.
// Neither existence nor permissions are checked here. Never throws.
QCoro::Task<QString> getMcumgrBinaryPath();

} // namespace qorvin
