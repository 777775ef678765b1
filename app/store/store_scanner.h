#pragma once

#include "store/directory_data.h"
#include "store/store_change_watch.h"

#include <QByteArray>
#include <QString>

#include <ctime>
#include <map>
#include <optional>
#include <vector>

namespace qorvin {

// Scans the export store again and again, re-listing only the date and export directories
// that changed since the last scan. Directories are watched with inotify where the kernel
// allows, so an unchanged store costs no look at the disk; where a watch cannot be had, a
// directory counts as changed when its modification time moved. Gives the same map as
// DirectoryService::getPatientDirectories. Not thread-safe: one scan at a time, from any
// one thread.
class StoreScanner {
public:
    enum class Watching { inotify, timeStampsOnly };
    explicit StoreScanner(QString dataRoot, Watching watching = Watching::inotify);

    // Readable when a watched directory changed; -1 when nothing is watched.
    int changeDescriptor() const { return watch_.descriptor(); }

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
        bool watched = false;
        // The error log's own time: a log rewritten in place does not touch the directory.
        timespec logMtime{};
        DirectoryData data;
    };
    struct DateCache {
        Stamp stamp;
        bool watched = false;
        bool hasEntries = false;
        QString name;
        // By the name on disk; each export's decoded name is kept beside it.
        std::map<QByteArray, std::pair<QString, ExportCache>> exports;
    };

    enum class Refresh { unchanged, read, gone };
    // Reads the export `name` of the date `dateName` again when it changed.
    Refresh refreshExport(int rootFd, const QByteArray &dateName, const QByteArray &name,
                          ExportCache &cache, const timespec &scanStart,
                          const StoreChangeWatch::Changes &changes);
    void forgetDate(const QByteArray &dateName, const DateCache &cache);

    QString root_;
    StoreChangeWatch watch_;
    bool rootWatched_ = false;
    std::map<QByteArray, DateCache> dates_;
    // The last scan's result, handed out again while no watch reports a change; absent when
    // something is not watched or must be read every time.
    std::optional<DirectoryMap> unchanged_;
    Work work_;
};

} // namespace qorvin
