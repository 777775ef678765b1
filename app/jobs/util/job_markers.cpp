#include "jobs/util/job_markers.h"

#include "app_logger.h"
#include "files/file_system_error.h"
#include "store/directory_services.h"

#include <QDir>
#include <QFile>

namespace qorvin {

void createMarker(const QString &exportDir, const QString &name) {
    if (!QDir().mkpath(exportDir))
        throw FileSystemError(("Cannot create directory " + exportDir).toStdString());
    QFile marker(exportDir + QLatin1Char('/') + name);
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Append))
        throw FileSystemError(
            ("Cannot create file " + marker.fileName() + ": " + marker.errorString())
                .toStdString());
}

void removeMarker(const QString &exportDir, const QString &name) {
    QFile marker(exportDir + QLatin1Char('/') + name);
    if (marker.exists() && !marker.remove())
        throw FileSystemError(
            ("Cannot delete " + marker.fileName() + ": " + marker.errorString()).toStdString());
}

void recordFailure(const QString &exportDir, const QString &marker, const QString &errorText) {
    const auto logFailure = [&exportDir](const std::exception &failure) {
        AppLogger::instance().e(QStringLiteral("Cannot record the failure in ") + exportDir,
                                QString::fromUtf8(failure.what()), QString());
    };
    try {
        removeMarker(exportDir, marker);
    } catch (const std::exception &failure) {
        logFailure(failure);
    }
    try {
        DirectoryService(exportDir).markDirectoryAsError(errorText);
    } catch (const std::exception &failure) {
        logFailure(failure);
    }
}

void finishMarkers(const QString &exportDir, const QString &marker,
                   const std::optional<QString> &failure) {
    if (failure) {
        recordFailure(exportDir, marker, *failure);
        return;
    }
    try {
        removeMarker(exportDir, marker);
        DirectoryService(exportDir).clearDirectoryError();
    } catch (const std::exception &caught) {
        recordFailure(exportDir, marker, QString::fromUtf8(caught.what()));
    }
}

bool isJobBookkeepingFile(const QString &name) {
    static const QStringList kNames{QStringLiteral(".1"), QStringLiteral(".2"),
                                    QStringLiteral(".3"), QStringLiteral(".4"),
                                    QString::fromLatin1(kErrorLogFileName)};
    return kNames.contains(name);
}

} // namespace qorvin
