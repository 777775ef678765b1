#include "filemanagement/models/directory_services.h"

#include "jobs/util/file_system_error.h"
#include "jobs/util/marker_lock.h"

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

enum class EntryKind { directory, regularFile, other };

struct Entry {
    QByteArray name;
    EntryKind kind;
};

// One directory level, opened relative to its parent's descriptor so the kernel does not walk
// the whole path again for each of the thousands of folders a scan visits.
class DirectoryListing {
public:
    DirectoryListing(int parentFd, const char *name) {
        const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error_ = errno;
            return;
        }
        dir_ = ::fdopendir(fd);
        if (!dir_) {
            error_ = errno;
            ::close(fd);
        }
    }
    ~DirectoryListing() {
        if (dir_)
            ::closedir(dir_);
    }
    DirectoryListing(const DirectoryListing &) = delete;
    DirectoryListing &operator=(const DirectoryListing &) = delete;

    bool isOpen() const { return dir_ != nullptr; }
    int error() const { return error_; }
    int fd() const { return ::dirfd(dir_); }

    // The entries without "." and ".."; symbolic links count as what they point to.
    std::vector<Entry> entries() const {
        std::vector<Entry> result;
        while (const dirent *entry = ::readdir(dir_)) {
            const char *name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            result.push_back({QByteArray(name), kindOf(entry)});
        }
        return result;
    }

private:
    EntryKind kindOf(const dirent *entry) const {
        switch (entry->d_type) {
        case DT_DIR:
            return EntryKind::directory;
        case DT_REG:
            return EntryKind::regularFile;
        case DT_UNKNOWN:
        case DT_LNK: {
            struct stat info {};
            if (::fstatat(fd(), entry->d_name, &info, 0) != 0)
                return EntryKind::other;
            if (S_ISDIR(info.st_mode))
                return EntryKind::directory;
            return S_ISREG(info.st_mode) ? EntryKind::regularFile : EntryKind::other;
        }
        default:
            return EntryKind::other;
        }
    }

    DIR *dir_ = nullptr;
    int error_ = 0;
};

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
    for (const Entry &date : rootListing.entries()) {
        if (date.kind != EntryKind::directory)
            continue;
        // An unreadable date directory is left out rather than hiding every other date.
        const DirectoryListing dateListing(rootListing.fd(), date.name.constData());
        if (!dateListing.isOpen())
            continue;
        const std::vector<Entry> exports = dateListing.entries();
        if (exports.empty())
            continue;

        const QByteArray datePath = root + '/' + date.name;
        DirectoryMap::Exports &exportMap = map.directories[QFile::decodeName(date.name)];
        for (const Entry &exportEntry : exports) {
            if (exportEntry.kind != EntryKind::directory)
                continue;
            DirectoryData data{
                QFile::decodeName(datePath + '/' + exportEntry.name), ProcessingState::allDone, {}};
            const DirectoryListing exportListing(dateListing.fd(), exportEntry.name.constData());
            std::optional<QString> interrupted;
            if (exportListing.isOpen()) {
                for (const Entry &file : exportListing.entries()) {
                    if (file.kind != EntryKind::regularFile || !file.name.startsWith('.'))
                        continue;
                    const bool jobMarker = file.name.endsWith(".1") || file.name.endsWith(".2");
                    MarkerHolding holding = MarkerHolding::held;
                    if (jobMarker)
                        holding = markerHolding(data.path + u'/' + QFile::decodeName(file.name));
                    if (holding == MarkerHolding::gone)
                        continue;
                    if (holding == MarkerHolding::abandoned)
                        interrupted = interruptedText(QFile::decodeName(file.name));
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
            }
            // A marker no running job holds: its job was interrupted, which Retry mends.
            if (interrupted) {
                data.state = ProcessingState::error;
                data.errorLog = interrupted;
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
