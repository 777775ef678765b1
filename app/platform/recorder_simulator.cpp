#include "platform/recorder_simulator.h"

#include "core/app_paths.h"
#include "core/development_switches.h"

#include <QDir>

namespace qorvin {

std::optional<QString> recorderSimulatorStateFile() {
    return developmentVariable(kRecorderSimulatorVariable);
}

QString recorderSimulatorPath() {
    return QDir::cleanPath(AppPaths::assetsDir() +
                           QStringLiteral("/../demo-tools/mcumgr-simulator"));
}

} // namespace qorvin
