#include "platform/recorder_simulator.h"

#include "core/app_paths.h"

#include <QDir>
#include <QtGlobal>

namespace qorvin {

std::optional<QString> recorderSimulatorStateFile() {
    const QString file = qEnvironmentVariable(kRecorderSimulatorVariable);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

QString recorderSimulatorPath() {
    return QDir::cleanPath(AppPaths::assetsDir() +
                           QStringLiteral("/../demo-tools/mcumgr-simulator"));
}

} // namespace qorvin
