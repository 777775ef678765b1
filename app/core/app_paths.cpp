#include "core/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace qorvin::AppPaths {

void configureApplicationIdentity() {
    QCoreApplication::setOrganizationName(QStringLiteral("Qorvin"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("qorvin.example"));
    QCoreApplication::setApplicationName(QStringLiteral("Qorvin Researcher"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QORVIN_VERSION));
}

QString supportDir() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString dataRoot() {
    return supportDir() + QStringLiteral("/data");
}

QString stagingRoot() {
    return supportDir() + QStringLiteral("/qorvinFiles");
}

QString systemDownloadsDir() {
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QString assetsDir() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../") +
                           QStringLiteral(QORVIN_ASSETS_SUBDIR));
}

QString toolsDir() {
    return assetsDir() + QStringLiteral("/bin");
}

QString settingsFile() {
    return QSettings().fileName();
}

QString logFile() {
    return supportDir() + QStringLiteral("/logs/qorvin.log");
}

} // namespace qorvin::AppPaths
