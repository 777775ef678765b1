#include "platform/recorder_simulator.h"

#include "config/development_switches.h"
#include "core/app_paths.h"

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
