#pragma once

#include "store/directory_data.h"

#include <QByteArray>
#include <QString>

#include <ctime>
#include <map>
#include <vector>

namespace qorvin {

// Scans the export store again and again, re-listing only the date and export directories
// whose modification time changed since the last scan. Gives the same map as
// DirectoryService::getPatientDirectories. Not thread-safe: one scan at a time, from any
// one thread.
class StoreScanner {
public:
    explicit StoreScanner(QString dataRoot);

    // Fails with a FileSystemError when the data root cannot be listed.
    DirectoryMap rescan();

    // What the last rescan had to list again.
    struct Work {
        int datesListed = 0;
        int exportsListed = 0;
    };
    Work lastWork() const { return work_; }

private:
    // A directory's time stamp as last seen, and whether it was too close to that scan to
    // trust: a change in the same clock tick would not move it.
    struct Stamp {
        timespec mtime{};
        bool racy = true;
    };
    struct ExportCache {
        Stamp stamp;
        // The error log's own time: a log rewritten in place does not touch the directory.
        timespec logMtime{};
        DirectoryData data;
    };
    struct DateCache {
        Stamp stamp;
        bool hasEntries = false;
        QString name;
        // By the name on disk; each export's decoded name is kept beside it.
        std::map<QByteArray, std::pair<QString, ExportCache>> exports;
    };

    enum class Refresh { unchanged, read, gone };
    // Reads the export `name` of the date `dateName` again when its stamps moved.
    Refresh refreshExport(int rootFd, const QByteArray &dateName, const QByteArray &name,
                          ExportCache &cache, const timespec &scanStart);

    QString root_;
    std::map<QByteArray, DateCache> dates_;
    Work work_;
};

} // namespace qorvin
