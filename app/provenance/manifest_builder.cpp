/*
 * Hashes the recordings of an export directory and assembles them into a manifest. buildManifest
 * lists the files, has digestFilesIn read those without a digest taken in passing, then merges
 * both sources in listing order. An unreadable file comes back as an empty optional, which
 * buildManifest turns into an exception, so it returns a manifest with a digest for each recording
 * or none at all.
 */
#include "provenance/manifest_builder.h"

#include "files/file_format.h"
#include "files/file_system_error.h"
#include "files/file_util.h"
#include "files/lmr_metadata_extractor.h"
#include "files/parallel_work.h"

#include <vector>

namespace qorvin {

namespace {

// The header's CPU id and start time, when the header reads.
void addHeaderFields(ManifestRecording &recording, const QString &path) {
    // The id is stored before the start time is read, so a failure in between keeps the id and
    // leaves the time empty.
    try {
        const FileFormat header(path);
        recording.cpuIdLong = lmrMetadataOf(header.cpuid()).cpuIdLong;
        const QDateTime start = header.initialTime();
        if (start.isValid())
            recording.startTimeUtc = start.toUTC().toString(Qt::ISODateWithMs);
    } catch (...) {
        // A recording whose header does not read is still listed with its digest.
    }
}

} // namespace

std::map<QString, std::optional<FileDigest>>
digestFilesIn(const QString &dir, const QStringList &names, std::atomic<qint64> *filesDone) {
    // Own threads rather than the file-work pool: this runs on one of the pool's threads,
    // which would leave the others to a single hasher.
    std::vector<std::optional<FileDigest>> digests(static_cast<std::size_t>(names.size()));
    // The vector has its full size beforehand and each call writes only slot i, so the workers
    // share it without a lock. The map is filled afterwards on the calling thread, because
    // inserting into a std::map from several threads is not allowed.
    forEachInParallel(digests.size(), fileWorkThreadsFor(digests.size()), [&]() -> ItemWork {
        return [&](std::size_t i) {
            try {
                digests[i] = digestOfFile(dir + QLatin1Char('/') + names[qsizetype(i)]);
            } catch (const std::exception &) {
                digests[i] = std::nullopt;
            }
            // A file that failed to read counts too, so a watcher still sees the count reach the
            // number of names.
            if (filesDone)
                ++*filesDone;
        };
    });
    std::map<QString, std::optional<FileDigest>> byName;
    for (std::size_t i = 0; i < digests.size(); ++i)
        byName[names[qsizetype(i)]] = digests[i];
    return byName;
}

ExportManifest buildManifest(const QString &exportDir, const ManifestSource &source,
                             const PassedDigests &passed, const QString &appVersion) {
    const QList<FileReference> recordings = getFilesInDirectory(exportDir);
    QStringList unhashed;
    for (const FileReference &file : recordings) {
        if (!passed.contains(file.name))
            unhashed.append(file.name);
    }
    const std::map<QString, std::optional<FileDigest>> read = digestFilesIn(exportDir, unhashed);

    ExportManifest manifest;
    manifest.appVersion = appVersion;
    manifest.importedAt = QDateTime::currentDateTimeUtc();
    manifest.source = source;
    for (const FileReference &file : recordings) {
        // With a.lmr in `passed` and b.lmr not, a.lmr takes its stored digest and b.lmr the one
        // just read. at() finds its key, since each name not in `passed` went into `unhashed`.
        std::optional<FileDigest> digest;
        if (const auto it = passed.find(file.name); it != passed.end())
            digest = it->second;
        else
            digest = read.at(file.name);
        if (!digest)
            throw FileSystemError((QStringLiteral("Cannot read ") + file.path).toStdString());
        ManifestRecording recording{file.name, digest->size, digest->sha256, {}, {}};
        addHeaderFields(recording, file.path);
        manifest.recordings.append(std::move(recording));
    }
    return manifest;
}

} // namespace qorvin
