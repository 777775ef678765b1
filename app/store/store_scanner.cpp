#include "store/store_scanner.h"

#include "files/file_system_error.h"
#include "store/directory_listing.h"
#include "store/directory_services.h"

#include <QFile>

#include <cstring>
#include <fcntl.h>

namespace qorvin {

namespace {

bool sameTime(const timespec &a, const timespec &b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Time stamps within this distance of a scan's start are re-read at the next scan: file
// systems with coarse clocks can change a directory twice within one stamp.
constexpr time_t kRacySeconds = 2;

bool isRacy(const timespec &mtime, const timespec &scanStart) {
    return mtime.tv_sec + kRacySeconds >= scanStart.tv_sec;
}

bool statAt(int dirFd, const char *name, struct stat &info) {
    return ::fstatat(dirFd, name, &info, 0) == 0;
}

// Exports whose status can change without their directory changing: a running job's marker
// is dropped when its process dies, and the next look must see that.
bool alwaysReread(const DirectoryData &data) {
    return data.state == ProcessingState::processingLmrFile ||
           data.state == ProcessingState::processingAnalysis ||
           data.state == ProcessingState::generatingReport;
}

} // namespace

StoreScanner::StoreScanner(QString dataRoot, Watching watching)
    : root_(std::move(dataRoot))
    , watch_(watching == Watching::inotify) {}

namespace {

QByteArray exportKey(const QByteArray &dateName, const QByteArray &name) {
    return dateName + '/' + name;
}

} // namespace

void StoreScanner::forgetDate(const QByteArray &dateName, const DateCache &cache) {
    watch_.forget(dateName);
    for (const auto &[name, entry] : cache.exports)
        watch_.forget(exportKey(dateName, name));
}

StoreScanner::Refresh StoreScanner::refreshExport(int rootFd, const QByteArray &dateName,
                                                  const QByteArray &name, ExportCache &cache,
                                                  const timespec &scanStart,
                                                  const StoreChangeWatch::Changes &changes) {
    const QByteArray relative = exportKey(dateName, name);
    const bool reported = changes.touches(relative);
    if (cache.watched && !reported && !alwaysReread(cache.data))
        return Refresh::unchanged;
    struct stat exportInfo {};
    if (!statAt(rootFd, relative.constData(), exportInfo) || !S_ISDIR(exportInfo.st_mode))
        return Refresh::gone;
    timespec logMtime{};
    if (cache.data.state == ProcessingState::error) {
        struct stat logInfo {};
        const QByteArray logName = relative + '/' + kErrorLogFileName;
        if (statAt(rootFd, logName.constData(), logInfo))
            logMtime = logInfo.st_mtim;
    }
    const bool changed = reported || cache.stamp.racy ||
                         !sameTime(cache.stamp.mtime, exportInfo.st_mtim) ||
                         !sameTime(cache.logMtime, logMtime) || alwaysReread(cache.data);
    if (!changed)
        return Refresh::unchanged;
    // Watched before it is read, so a change made while it is read is reported next time.
    if (!cache.watched)
        cache.watched = watch_.watch(relative, QFile::encodeName(root_) + '/' + relative,
                                     StoreChangeWatch::Level::exportDirectory);
    const DirectoryListing date(rootFd, dateName.constData());
    if (!date.isOpen())
        return Refresh::gone;
    cache.data = readExportDirectory(date, name, QFile::encodeName(root_) + '/' + relative);
    cache.stamp = {exportInfo.st_mtim, isRacy(exportInfo.st_mtim, scanStart)};
    cache.logMtime = {};
    if (cache.data.state == ProcessingState::error) {
        struct stat logInfo {};
        const QByteArray logName = relative + '/' + kErrorLogFileName;
        if (statAt(rootFd, logName.constData(), logInfo))
            cache.logMtime = logInfo.st_mtim;
    }
    return Refresh::read;
}

DirectoryMap StoreScanner::rescan() {
    work_ = {};
    const StoreChangeWatch::Changes changes = watch_.takeChanges();
    if (unchanged_ && !changes.any())
        return *unchanged_;
    unchanged_.reset();
    timespec scanStart{};
    ::clock_gettime(CLOCK_REALTIME, &scanStart);

    const QByteArray root = QFile::encodeName(root_);
    if (!rootWatched_)
        rootWatched_ = watch_.watch({}, root, StoreChangeWatch::Level::root);
    const DirectoryListing rootListing(AT_FDCWD, root.constData());
    if (!rootListing.isOpen())
        throw FileSystemError("Cannot list " + root.toStdString() + ": " +
                              std::strerror(rootListing.error()));
    const int rootFd = rootListing.fd();

    // Whether the next scan may hand out this one's result while no watch reports a change.
    bool everythingWatched = rootWatched_;
    std::map<QByteArray, DateCache> seenDates;
    DirectoryMap map;
    for (const DirectoryEntry &date : rootListing.entries()) {
        if (date.kind != EntryKind::directory)
            continue;
        DateCache cache;
        if (auto found = dates_.find(date.name); found != dates_.end())
            cache = std::move(found->second);

        bool relist = false;
        if (!cache.watched || changes.touches(date.name)) {
            struct stat dateInfo {};
            if (!statAt(rootFd, date.name.constData(), dateInfo)) {
                forgetDate(date.name, cache);
                continue;
            }
            relist =
                cache.watched || cache.stamp.racy || !sameTime(cache.stamp.mtime, dateInfo.st_mtim);
            if (relist)
                cache.stamp = {dateInfo.st_mtim, isRacy(dateInfo.st_mtim, scanStart)};
        }
        if (relist) {
            if (!cache.watched)
                cache.watched =
                    watch_.watch(date.name, root + '/' + date.name, StoreChangeWatch::Level::date);
            // An unreadable date directory is left out rather than hiding every other date.
            const DirectoryListing dateListing(rootFd, date.name.constData());
            if (!dateListing.isOpen()) {
                forgetDate(date.name, cache);
                continue;
            }
            ++work_.datesListed;
            const std::vector<DirectoryEntry> entries = dateListing.entries();
            cache.hasEntries = !entries.empty();
            cache.name = QFile::decodeName(date.name);
            std::map<QByteArray, std::pair<QString, ExportCache>> exports;
            for (const DirectoryEntry &entry : entries) {
                if (entry.kind != EntryKind::directory)
                    continue;
                auto known = cache.exports.find(entry.name);
                if (known != cache.exports.end()) {
                    exports.emplace(entry.name, std::move(known->second));
                    cache.exports.erase(known);
                } else {
                    exports.emplace(entry.name,
                                    std::pair{QFile::decodeName(entry.name), ExportCache{}});
                }
            }
            // What is left went away (or is no longer a directory).
            for (const auto &[name, entry] : cache.exports)
                watch_.forget(exportKey(date.name, name));
            cache.exports = std::move(exports);
        }
        everythingWatched = everythingWatched && cache.watched;

        if (cache.hasEntries) {
            DirectoryMap::Exports &exportMap = map.directories[cache.name];
            for (auto it = cache.exports.begin(); it != cache.exports.end();) {
                auto &[name, entry] = *it;
                if (entry.second.data.path.isEmpty())
                    entry.second.stamp.racy = true;
                const Refresh refreshed =
                    refreshExport(rootFd, date.name, name, entry.second, scanStart, changes);
                if (refreshed == Refresh::gone) {
                    watch_.forget(exportKey(date.name, name));
                    it = cache.exports.erase(it);
                    continue;
                }
                if (refreshed == Refresh::read)
                    ++work_.exportsListed;
                everythingWatched =
                    everythingWatched && entry.second.watched && !alwaysReread(entry.second.data);
                exportMap.emplace_hint(exportMap.end(), entry.first, entry.second.data);
                ++it;
            }
        }
        seenDates.emplace(date.name, std::move(cache));
    }
    // Dates that went away are forgotten with the old cache.
    for (const auto &[name, cache] : dates_)
        if (!seenDates.contains(name))
            forgetDate(name, cache);
    dates_ = std::move(seenDates);
    if (everythingWatched)
        unchanged_ = map;
    return map;
}

} // namespace qorvin
