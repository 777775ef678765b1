#include "jobs/extractor_cubit.h"

#include "app_logger.h"
#include "files/file_copy.h"
#include "files/file_system_error.h"
#include "files/file_work.h"
#include "files/job_exception.h"
#include "files/marker_lock.h"
#include "files/name_clash.h"
#include "files/parallel_work.h"
#include "files/same_content.h"
#include "jobs/util/job_markers.h"
#include "jobs/util/zip_extraction.h"
#include "provenance/card_identity.h"
#include "provenance/manifest_builder.h"
#include "store/directory_services.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <mutex>

namespace qorvin {

namespace {

const QString kMarker = QStringLiteral(".1");

void moveStagingDirectory(const QString &source, const QString &exportDir) {
    const MoveOutcome outcome = moveEntries(source, exportDir);
    if (!outcome.clashes.isEmpty())
        throw NameClash(exportDir, outcome.clashes);
    if (!outcome.succeeded())
        throw JobException(QStringLiteral("Directory rename failed: ") + outcome.failure);
    if (!outcome.leftInSource.isEmpty()) {
        AppLogger::instance().e(
            QStringLiteral("Left in ") + source +
            QStringLiteral(" (they arrived while the recordings were moved): ") +
            outcome.leftInSource.join(QStringLiteral(", ")));
        return;
    }
    // The card's identity has been taken into the manifest; with it gone the emptied staging
    // folder goes too.
    QFile::remove(source + QLatin1Char('/') + kCardIdentityFileName);
    QDir().rmdir(source);
}

// What the manifest names as the import's source: the first input the job has.
ManifestSource sourceOf(const ExtractDataParams &params, const QString &archiveSha256) {
    ManifestSource source;
    if (params.sourceDirectory) {
        if (std::optional<ManifestSource> card = readCardIdentity(*params.sourceDirectory))
            return *card;
        source.kind = ManifestSource::Kind::stagingFolder;
    } else if (params.filePaths) {
        source.kind = ManifestSource::Kind::files;
    } else if (params.archivePath) {
        source.kind = ManifestSource::Kind::archive;
        source.archiveName = QFileInfo(*params.archivePath).fileName();
        source.archiveSha256 = archiveSha256;
    }
    return source;
}

// A dropped symbolic link is not a recording, wherever it leads; it is passed by and said so.
QStringList withoutLinks(const QStringList &paths) {
    QStringList files;
    for (const QString &path : paths) {
        if (QFileInfo(path).isSymLink())
            AppLogger::instance().debug(QStringLiteral("Skipping symbolic link: ") + path);
        else
            files.append(path);
    }
    return files;
}

// A dropped file never replaces a different file already in the export: that one may be the
// only copy. Files of one name within the drop follow each other as before.
void refuseReplacingDifferentFiles(const QStringList &paths, const QString &exportDir) {
    QStringList clashes;
    QSet<QString> seen;
    for (const QString &path : paths) {
        const QString name = QFileInfo(path).fileName();
        if (seen.contains(name))
            continue;
        seen.insert(name);
        const QString target = exportDir + QLatin1Char('/') + name;
        if (pathExists(target) && !haveSameContent(path, target))
            clashes.append(name);
    }
    if (!clashes.isEmpty())
        throw NameClash(exportDir, clashes);
}

// Copies the dropped files into the export in parallel, each hashed as it passes. Of files
// with one name the export keeps the last one dropped, as when they were copied one after
// another; the earlier ones are not copied at all.
void copyDroppedFiles(const QStringList &paths, const QString &exportDir, PassedDigests *passed) {
    QStringList lastOfEachName;
    QSet<QString> seen;
    for (auto it = paths.crbegin(); it != paths.crend(); ++it) {
        const QString name = QFileInfo(*it).fileName();
        if (!seen.contains(name)) {
            seen.insert(name);
            lastOfEachName.prepend(*it);
        }
    }
    std::mutex mutex;
    const auto count = static_cast<std::size_t>(lastOfEachName.size());
    forEachInParallel(count, fileWorkThreadsFor(count), [&]() -> ItemWork {
        return [&](std::size_t i) {
            const QString &path = lastOfEachName[qsizetype(i)];
            const QString name = QFileInfo(path).fileName();
            FileDigest digest;
            copyFileReplacing(path, exportDir + QLatin1Char('/') + name, &digest);
            const std::lock_guard lock(mutex);
            (*passed)[name] = digest;
        };
    });
}

// The blocking part of the data step. Returns the failure, or nothing on success.
std::optional<ExtractorCubit::Failure> extractDataBlocking(const ExtractDataParams &params,
                                                           const QString &appVersion) {
    try {
        // Read before the move, which leaves hidden files such as this one behind.
        const ManifestSource staged =
            params.sourceDirectory ? sourceOf(params, QString()) : ManifestSource{};
        PassedDigests passed;
        // The archive's own digest comes from the same reading as its entries'.
        std::optional<FileDigest> archiveDigest;
        if (params.sourceDirectory)
            moveStagingDirectory(*params.sourceDirectory, params.exportDir);
        if (params.filePaths) {
            const QStringList files = withoutLinks(*params.filePaths);
            refuseReplacingDifferentFiles(files, params.exportDir);
            copyDroppedFiles(files, params.exportDir, &passed);
        }
        if (params.archivePath)
            extractTopLevelEntries(*params.archivePath, params.exportDir, &passed, &archiveDigest);
        ExtractorCubit::validateData(params.exportDir);

        ManifestSource source = staged;
        if (!params.sourceDirectory) {
            if (params.archivePath && !archiveDigest)
                throw JobException(QStringLiteral("Cannot read ") + *params.archivePath);
            source = sourceOf(params, archiveDigest ? archiveDigest->sha256 : QString());
        }
        writeManifest(params.exportDir,
                      buildManifest(params.exportDir, source, passed, appVersion));
        return std::nullopt;
    } catch (const NameClash &clash) {
        return ExtractorCubit::Failure{QString::fromUtf8(clash.what()), clash.names()};
    } catch (const std::exception &failure) {
        return ExtractorCubit::Failure{QString::fromUtf8(failure.what()), {}};
    }
}

// The marker of a run that leaves the export as it found it. Never throws: the job's state
// already tells how it ended.
void releaseMarker(const QString &exportDir) {
    try {
        removeMarker(exportDir, kMarker);
    } catch (const std::exception &failure) {
        AppLogger::instance().e(QStringLiteral("Cannot release the import marker in ") + exportDir,
                                QString::fromUtf8(failure.what()), QString());
    }
}

// Runs `step`; gives its failure's text, or nothing.
template <typename Step> std::optional<QString> guarded(Step step) {
    try {
        step();
        return std::nullopt;
    } catch (const std::exception &caught) {
        return QString::fromUtf8(caught.what());
    }
}

} // namespace

ExtractorCubit::ExtractorCubit(QObject *parent)
    : JobCubit(parent) {}

QList<FileReference> ExtractorCubit::getFiles() const {
    if (_archivePath)
        return {{*_archivePath, QFileInfo(*_archivePath).fileName()}};
    if (_filePaths) {
        QList<FileReference> files;
        for (const QString &path : *_filePaths)
            files.append({path, QFileInfo(path).fileName()});
        return files;
    }
    if (_sourceDirectory)
        return getFilesInDirectory(*_sourceDirectory);
    return {};
}

QCoro::Task<> ExtractorCubit::run(QString exportDir) {
    QPointer<ExtractorCubit> self(this);
    // The await stays outside any try block: with it inside, GCC 12 destroyed this coroutine's
    // by-value parameter twice.
    // Held in this frame, so the lock lasts until the markers are settled even when the job
    // object goes first.
    MarkerLock lock;
    _refusedNames.clear();
    std::optional<QString> failure = guarded([&] { lock = initialize(exportDir); });
    if (!failure && !lock.isHeld()) {
        // The running import owns the export's markers; this one leaves them alone.
        emit(JobState::failed(QStringLiteral("Exception: Another import into ") + exportDir +
                              QStringLiteral(" is running")));
        co_return;
    }
    QStringList clashes;
    if (!failure) {
        QFuture<std::optional<Failure>> work = extractData(paramsFor(exportDir));
        const std::optional<Failure> extracted = co_await work;
        if (extracted) {
            failure = extracted->text;
            clashes = extracted->clashes;
        }
    }
    // Nothing was written: the export keeps the state it had, and only this import failed.
    if (!clashes.isEmpty()) {
        if (self)
            refused(exportDir, *failure, clashes);
        else
            releaseMarker(exportDir);
        co_return;
    }
    // A job dropped while its worker ran still leaves the export's markers right.
    if (!self) {
        finishMarkers(exportDir, kMarker, failure);
        co_return;
    }
    if (!failure)
        failure = guarded([&] { success(exportDir); });
    if (failure)
        error(exportDir, *failure);
}

ExtractDataParams ExtractorCubit::paramsFor(const QString &exportDir) const {
    return {exportDir, _archivePath, _sourceDirectory, _filePaths};
}

QFuture<std::optional<ExtractorCubit::Failure>>
ExtractorCubit::extractData(ExtractDataParams params) {
    return runFileWork([params, appVersion = QCoreApplication::applicationVersion()] {
        return extractDataBlocking(params, appVersion);
    });
}

void ExtractorCubit::validateData(const QString &exportDir) {
    if (!getFilesInDirectory(exportDir).isEmpty())
        return;
    // Recordings are recognised by a lower-case ".lmr"; say so when that is what kept some out.
    const QStringList otherCase =
        QDir(exportDir)
            .entryList(QDir::Files | QDir::Hidden, QDir::Name)
            .filter(QRegularExpression(QStringLiteral("\\.lmr$"),
                                       QRegularExpression::CaseInsensitiveOption));
    if (otherCase.isEmpty())
        throw JobException(QStringLiteral("No .lmr files found"));
    throw JobException(QStringLiteral("No .lmr files found (skipped, as only a lower-case .lmr "
                                      "counts: ") +
                       otherCase.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

MarkerLock ExtractorCubit::initialize(const QString &exportDir) {
    AppLogger::instance().debug(QStringLiteral("Data extraction: Base Directory ") + exportDir);
    emit(JobState::running(0));
    MarkerLock lock = MarkerLock::acquire(exportDir, kMarker, MarkerLock::Mode::exclusive);
    if (lock.isHeld()) {
        // What an interrupted run left: its analysis marker and half-written copies.
        removeAbandonedMarker(exportDir, QStringLiteral(".2"));
        removePartialFiles(exportDir, true);
    }
    return lock;
}

void ExtractorCubit::success(const QString &exportDir) {
    AppLogger::instance().debug(QStringLiteral("Data extraction complete"));
    emit(JobState::completed());
    removeMarker(exportDir, kMarker);
    DirectoryService(exportDir).clearDirectoryError();
}

void ExtractorCubit::error(const QString &exportDir, const QString &errorText) {
    AppLogger::instance().debug(errorText);
    emit(JobState::failed(errorText));
    recordFailure(exportDir, kMarker, errorText);
}

void ExtractorCubit::refused(const QString &exportDir, const QString &errorText,
                             const QStringList &names) {
    AppLogger::instance().debug(errorText);
    _refusedNames = names;
    releaseMarker(exportDir);
    emit(JobState::failed(errorText));
}

} // namespace qorvin
