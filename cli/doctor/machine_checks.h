#pragma once

#include "doctor/setup_check.h"

#include <QCoroTask>
#include <QStringList>

namespace qorvin::cli {

// The desktop's secret service answers; without one, sign-in tokens last one run.
QCoro::Task<SetupCheck> checkSecretService();

// Every recorder port there is (each /dev/qorvin-recorder-* link the udev rule made, and the
// one discovery finds) can be opened; a warning when no recorder is attached.
QCoro::Task<SetupChecks> checkRecorderPorts();
// One port: `path` opened for reading and writing, as the recorder commands open it.
SetupCheck checkRecorderPort(const QString &path);

// The analysis program (the chosen one, else the bundled tool) starts.
QCoro::Task<SetupCheck> checkAnalysisProgram(QString program);

// rsync, which copies the SD cards, is on PATH.
SetupCheck checkRsync();

// The file system of the export store has room for recordings.
SetupCheck checkFreeSpace(const QString &dataRoot);

} // namespace qorvin::cli
