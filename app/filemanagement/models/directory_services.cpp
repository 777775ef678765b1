#include "filemanagement/models/directory_services.h"

#include "jobs/util/file_system_error.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace qorvin {

namespace {

std::string describe(const QByteArray &path, int error) {
    return path.toStdString() + ": " + std::strerror(error);
}

enum class EntryKind { directory, regularFile, other };

// One readdir entry's kind; falls back to stat() when the file system does not say (and for
// symbolic links, which count as what they point to).
EntryKind kindOf(const dirent *entry, const QByteArray &fullPath) {
    switch (entry->d_type) {
    case DT_DIR:
        return EntryKind::directory;
    case DT_REG:
        return EntryKind::regularFile;
    case DT_UNKNOWN:
    case DT_LNK: {
        struct stat info {};
        if (::stat(fullPath.constData(), &info) != 0)
            return EntryKind::other;
        if (S_ISDIR(info.st_mode))
            return EntryKind::directory;
        return S_ISREG(info.st_mode) ? EntryKind::regularFile : EntryKind::other;
    }
    default:
        return EntryKind::other;
    }
}

struct Entry {
    QByteArray name;
    EntryKind kind;
};

// Lists one directory level without "." and "..". Returns false when it cannot be opened.
bool listDirectory(const QByteArray &path, std::vector<Entry> &entries, int &error) {
    DIR *dir = ::opendir(path.constData());
    if (!dir) {
        error = errno;
        return false;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        entries.push_back({QByteArray(name), kindOf(entry, path + '/' + name)});
    }
    ::closedir(dir);
    return true;
}

bool fileExists(const QByteArray &path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0;
}

} // namespace

DirectoryMap DirectoryService::getPatientDirectories() const {
    const QByteArray root = QFile::encodeName(directory_);
    std::vector<Entry> dates;
    int error = 0;
    if (!listDirectory(root, dates, error))
        throw FileSystemError("Cannot list " + describe(root, error));

    DirectoryMap map;
    for (const Entry &date : dates) {
        if (date.kind != EntryKind::directory)
            continue;
        const QByteArray datePath = root + '/' + date.name;
        std::vector<Entry> exports;
        // An unreadable date directory is left out rather than hiding every other date.
        if (!listDirectory(datePath, exports, error) || exports.empty())
            continue;

        DirectoryMap::Exports &exportMap = map.directories[QFile::decodeName(date.name)];
        for (const Entry &exportEntry : exports) {
            if (exportEntry.kind != EntryKind::directory)
                continue;
            const QByteArray exportPath = datePath + '/' + exportEntry.name;
            DirectoryData data{QFile::decodeName(exportPath), ProcessingState::allDone, {}};
            std::vector<Entry> files;
            listDirectory(exportPath, files, error);
            for (const Entry &file : files) {
                if (file.kind != EntryKind::regularFile || !file.name.startsWith('.'))
                    continue;
                // The marker met last decides the status; a log once read stays.
                if (file.name.endsWith(".1")) {
                    data.state = ProcessingState::processingLmrFile;
                } else if (file.name.endsWith(".2")) {
                    data.state = ProcessingState::processingAnalysis;
                } else if (file.name.endsWith(".3")) {
                    data.state = ProcessingState::generatingReport;
                } else if (file.name.endsWith(".4")) {
                    data.errorLog = readDirectoryErrorLog(data.path);
                    data.state = ProcessingState::error;
                }
            }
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
    QFile log(QFile::decodeName(logPath));
    if (!log.open(QIODevice::ReadOnly))
        throw FileSystemError("Cannot read " + logPath.toStdString() + ": " +
                              log.errorString().toStdString());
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
