#include "store/directory_listing.h"

#include "files/marker_lock.h"
#include "store/directory_services.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace qorvin {

DirectoryListing::DirectoryListing(int parentFd, const char *name) {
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

DirectoryListing::~DirectoryListing() {
    if (dir_)
        ::closedir(dir_);
}

std::vector<DirectoryEntry> DirectoryListing::entries() const {
    std::vector<DirectoryEntry> result;
    ::rewinddir(dir_);
    while (const dirent *entry = ::readdir(dir_)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        result.push_back({QByteArray(name), kindOf(entry)});
    }
    return result;
}

EntryKind DirectoryListing::kindOf(const dirent *entry) const {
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

DirectoryData readExportDirectory(const DirectoryListing &date, const QByteArray &name,
                                  const QByteArray &path) {
    DirectoryData data{QFile::decodeName(path), ProcessingState::allDone, {}};
    const DirectoryListing exportListing(date.fd(), name.constData());
    if (!exportListing.isOpen())
        return data;
    std::optional<QString> interrupted;
    for (const DirectoryEntry &file : exportListing.entries()) {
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
            data.errorLog = DirectoryService(data.path).readDirectoryErrorLog(data.path);
            data.state = ProcessingState::error;
        }
    }
    // A marker no running job holds: its job was interrupted, which Retry mends.
    if (interrupted) {
        data.state = ProcessingState::error;
        data.errorLog = interrupted;
    }
    return data;
}

} // namespace qorvin
