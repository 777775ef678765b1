#pragma once

#include "store/directory_data.h"

#include <QByteArray>

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

namespace qorvin {

enum class EntryKind { directory, regularFile, other };

struct DirectoryEntry {
    QByteArray name;
    EntryKind kind;
};

// One directory level, opened relative to its parent's descriptor so the kernel does not walk
// the whole path again for each of the thousands of folders a scan visits.
class DirectoryListing {
public:
    DirectoryListing(int parentFd, const char *name);
    ~DirectoryListing();
    DirectoryListing(const DirectoryListing &) = delete;
    DirectoryListing &operator=(const DirectoryListing &) = delete;

    bool isOpen() const { return dir_ != nullptr; }
    int error() const { return error_; }
    int fd() const { return ::dirfd(dir_); }

    // The entries without "." and ".."; symbolic links count as what they point to.
    std::vector<DirectoryEntry> entries() const;

private:
    EntryKind kindOf(const dirent *entry) const;

    DIR *dir_ = nullptr;
    int error_ = 0;
};

// The status of the export directory `name` below the open date directory `dateFd`, from its
// marker files; `path` is its full path. An export that cannot be listed counts as done.
DirectoryData readExportDirectory(const DirectoryListing &date, const QByteArray &name,
                                  const QByteArray &path);

} // namespace qorvin
