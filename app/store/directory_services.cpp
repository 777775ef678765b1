#include "store/directory_services.h"

#include "files/file_system_error.h"
#include "store/directory_listing.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvin {

namespace {

std::string describe(const QByteArray &path, int error) {
    return path.toStdString() + ": " + std::strerror(error);
}

bool fileExists(const QByteArray &path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0;
}

} // namespace

DirectoryMap DirectoryService::getPatientDirectories() const {
    const QByteArray root = QFile::encodeName(directory_);
    const DirectoryListing rootListing(AT_FDCWD, root.constData());
    if (!rootListing.isOpen())
        throw FileSystemError("Cannot list " + describe(root, rootListing.error()));

    DirectoryMap map;
    for (const DirectoryEntry &date : rootListing.entries()) {
        if (date.kind != EntryKind::directory)
            continue;
        // An unreadable date directory is left out rather than hiding every other date.
        const DirectoryListing dateListing(rootListing.fd(), date.name.constData());
        if (!dateListing.isOpen())
            continue;
        const std::vector<DirectoryEntry> exports = dateListing.entries();
        if (exports.empty())
            continue;

        const QByteArray datePath = root + '/' + date.name;
        DirectoryMap::Exports &exportMap = map.directories[QFile::decodeName(date.name)];
        for (const DirectoryEntry &exportEntry : exports) {
            if (exportEntry.kind != EntryKind::directory)
                continue;
            const QByteArray exportPath = datePath + '/' + exportEntry.name;
            DirectoryData data = readExportDirectory(dateListing, exportEntry.name, exportPath);
            exportMap.emplace(QFile::decodeName(exportEntry.name), std::move(data));
        }
    }
    return map;
}

std::optional<QString> DirectoryService::readDirectoryErrorLog(const QString &path) const {
    const QByteArray exportPath = QFile::encodeName(path);
    const QByteArray logPath = exportPath + '/' + kErrorLogFileName;
    if (!fileExists(exportPath + "/.4") || !fileExists(logPath))
        return std::nullopt;
    // Opened without blocking and read only when it is a regular file: a FIFO or a folder in
    // its place must not hang or fail the whole listing.
    const int fd = ::open(logPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw FileSystemError("Cannot read " + describe(logPath, errno));
    QFile log;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !log.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return QString::fromUtf8(log.readAll());
}

void DirectoryService::markDirectoryAsError(const QString &errorText) const {
    if (!QDir().mkpath(directory_))
        throw FileSystemError("Cannot create " + directory_.toStdString());
    QFile marker(directory_ + QStringLiteral("/.4"));
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Append))
        throw FileSystemError("Cannot create " + marker.fileName().toStdString() + ": " +
                              marker.errorString().toStdString());
    marker.close();
    QFile log(directory_ + QLatin1Char('/') + QLatin1String(kErrorLogFileName));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        log.write(errorText.toUtf8()) < 0 || !log.flush())
        throw FileSystemError("Cannot write " + log.fileName().toStdString() + ": " +
                              log.errorString().toStdString());
}

void DirectoryService::clearDirectoryError() const {
    for (const QString &name : {QStringLiteral(".4"), QString::fromLatin1(kErrorLogFileName)}) {
        QFile file(directory_ + QLatin1Char('/') + name);
        if (file.exists() && !file.remove())
            throw FileSystemError("Cannot delete " + file.fileName().toStdString() + ": " +
                                  file.errorString().toStdString());
    }
}

} // namespace qorvin
