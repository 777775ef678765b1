#pragma once

#include "store/directory_data.h"

#include <QString>

#include <optional>

namespace qorvin {

inline constexpr auto kErrorLogFileName = "Error_log.txt";

// Reads and marks the export store. Holds one directory: the data root when scanning, an
// export directory when setting or clearing an error. Everything here blocks while it works.
class DirectoryService {
public:
    explicit DirectoryService(QString directory)
        : directory_(std::move(directory)) {}

    const QString &directory() const { return directory_; }

    // Scans the held data root. Fails with a FileSystemError when the root cannot be listed.
    DirectoryMap getPatientDirectories() const;
    // The error log of an export in error: the text of Error_log.txt when both it and the .4
    // marker exist. Fails with a FileSystemError when the log exists but cannot be read.
    std::optional<QString> readDirectoryErrorLog(const QString &path) const;
    // Marks the held export directory as failed with `errorText` (created if missing).
    void markDirectoryAsError(const QString &errorText) const;
    // Removes the error marker and log from the held export directory.
    void clearDirectoryError() const;

private:
    QString directory_;
};

} // namespace qorvin
