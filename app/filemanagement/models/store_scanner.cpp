#include "filemanagement/models/store_scanner.h"

#include "filemanagement/models/directory_listing.h"
#include "filemanagement/models/directory_services.h"
#include "jobs/util/file_system_error.h"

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

StoreScanner::StoreScanner(QString dataRoot)
    : root_(std::move(dataRoot)) {}

DirectoryMap StoreScanner::rescan() {
    work_ = {};
    timespec scanStart{};
    ::clock_gettime(CLOCK_REALTIME, &scanStart);

    const QByteArray root = QFile::encodeName(root_);
    const DirectoryListing rootListing(AT_FDCWD, root.constData());
    if (!rootListing.isOpen())
        throw FileSystemError("Cannot list " + root.toStdString() + ": " +
                              std::strerror(rootListing.error()));

    std::map<QByteArray, DateCache> seenDates;
    DirectoryMap map;
    for (const DirectoryEntry &date : rootListing.entries()) {
        if (date.kind != EntryKind::directory)
            continue;
        struct stat dateInfo {};
        if (!statAt(rootListing.fd(), date.name.constData(), dateInfo))
            continue;
        DateCache cache;
        if (auto found = dates_.find(date.name); found != dates_.end())
            cache = std::move(found->second);

        // An unreadable date directory is left out rather than hiding every other date.
        const DirectoryListing dateListing(rootListing.fd(), date.name.constData());
        if (!dateListing.isOpen())
            continue;
        const bool dateChanged = cache.stamp.racy || !sameTime(cache.stamp.mtime, dateInfo.st_mtim);
        if (dateChanged) {
            ++work_.datesListed;
            cache.exportNames.clear();
            const std::vector<DirectoryEntry> entries = dateListing.entries();
            cache.hasEntries = !entries.empty();
            for (const DirectoryEntry &entry : entries) {
                if (entry.kind == EntryKind::directory)
                    cache.exportNames.push_back(entry.name);
            }
            cache.stamp = {dateInfo.st_mtim, isRacy(dateInfo.st_mtim, scanStart)};
        }
        if (!cache.hasEntries) {
            seenDates.emplace(date.name, std::move(cache));
            continue;
        }

        const QByteArray datePath = root + '/' + date.name;
        DirectoryMap::Exports &exportMap = map.directories[QFile::decodeName(date.name)];
        std::map<QByteArray, ExportCache> seenExports;
        for (const QByteArray &name : cache.exportNames) {
            struct stat exportInfo {};
            if (!statAt(dateListing.fd(), name.constData(), exportInfo) ||
                !S_ISDIR(exportInfo.st_mode))
                continue;
            ExportCache exportCache;
            const auto found = cache.exports.find(name);
            const bool known = found != cache.exports.end();
            if (known)
                exportCache = std::move(found->second);

            timespec logMtime{};
            if (known && exportCache.data.state == ProcessingState::error) {
                struct stat logInfo {};
                const QByteArray logName = name + '/' + kErrorLogFileName;
                if (statAt(dateListing.fd(), logName.constData(), logInfo))
                    logMtime = logInfo.st_mtim;
            }
            const bool exportChanged = !known || exportCache.stamp.racy ||
                                       !sameTime(exportCache.stamp.mtime, exportInfo.st_mtim) ||
                                       !sameTime(exportCache.logMtime, logMtime) ||
                                       alwaysReread(exportCache.data);
            if (exportChanged) {
                ++work_.exportsListed;
                exportCache.data = readExportDirectory(dateListing, name, datePath + '/' + name);
                exportCache.stamp = {exportInfo.st_mtim, isRacy(exportInfo.st_mtim, scanStart)};
                exportCache.logMtime = {};
                if (exportCache.data.state == ProcessingState::error) {
                    struct stat logInfo {};
                    const QByteArray logName = name + '/' + kErrorLogFileName;
                    if (statAt(dateListing.fd(), logName.constData(), logInfo))
                        exportCache.logMtime = logInfo.st_mtim;
                }
            }
            exportMap.emplace(QFile::decodeName(name), exportCache.data);
            seenExports.emplace(name, std::move(exportCache));
        }
        cache.exports = std::move(seenExports);
        seenDates.emplace(date.name, std::move(cache));
    }
    // Dates and exports that went away are forgotten with the old cache.
    dates_ = std::move(seenDates);
    return map;
}

} // namespace qorvin
