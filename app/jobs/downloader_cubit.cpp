#include "jobs/downloader_cubit.h"

#include "core/app_paths.h"
#include "files/file_copy.h"
#include "files/file_system_error.h"
#include "files/file_work.h"
#include "files/parallel_work.h"
#include "jobs/util/export_name.h"
#include "jobs/util/job_context.h"
#include "jobs/util/job_markers.h"
#include "provenance/export_verification.h"

#include <QCoroFuture>
#include <QFile>
#include <QPointer>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace qorvin {

namespace fs = std::filesystem;

namespace {

fs::path toPath(const QString &path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

QString fromPath(const fs::path &path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

[[noreturn]] void fail(const QString &action, const fs::path &path, const std::error_code &error) {
    throw FileSystemError((action + QLatin1Char(' ') + fromPath(path) + QStringLiteral(": ") +
                           QString::fromStdString(error.message()))
                              .toStdString());
}

// A job's marker or error log goes when the job ends, which may be during the download: one
// gone since the walk was not there to copy, and its going is no failure.
void copyBookkeepingFile(const fs::path &from, const fs::path &to) {
    try {
        copyFileReplacing(fromPath(from), fromPath(to));
    } catch (const FileSystemError &) {
        struct stat info {};
        if (::lstat(from.c_str(), &info) != 0 && errno == ENOENT)
            return;
        throw;
    }
}

} // namespace

DownloaderCubit::DownloaderCubit(QObject *parent)
    : JobCubit(parent) {}

QCoro::Task<> DownloaderCubit::run(QString path, QString name) {
    QPointer<DownloaderCubit> self(this);
    const QString systemDownloads = AppPaths::systemDownloadsDir();
    RootContext *context = currentRootContext();
    if (!context) {
        emit(JobState::failed(QStringLiteral("Analysis failed - No context")));
        co_return;
    }
    const std::optional<QString> chosen = context->jobSettings().downloadDirectoryPath;
    const QString downloads = chosen ? *chosen : systemDownloads;
    if (downloads.isEmpty()) {
        emit(
            JobState::failed(QStringLiteral("Downloader failed - No download directory path set")));
        co_return;
    }
    // The name becomes a folder of the downloads folder; it must not lead out of it.
    if (const std::optional<QString> problem = exportNameProblem(name)) {
        emit(JobState::failed(*problem));
        co_return;
    }

    const QString target = downloads + QStringLiteral("/output_") + name;
    QFuture<std::optional<QString>> work =
        runFileWork([path, target] { return copyAndVerify(path, target); });
    const std::optional<QString> failure = co_await work;
    if (!self)
        co_return;
    emit(failure ? JobState::failed(*failure) : JobState::completed(downloads));
}

std::optional<QString> DownloaderCubit::copyAndVerify(const QString &exportDir,
                                                      const QString &target) {
    try {
        // Read first: the manifest that vouches for the copy is the one present when it began.
        const ManifestReading reading = readManifest(exportDir);
        if (std::holds_alternative<NoManifest>(reading)) {
            copyTree(exportDir, target);
            return std::nullopt;
        }
        std::map<QString, FileDigest> copied;
        copyTree(exportDir, target, &copied);
        if (const auto *invalid = std::get_if<InvalidManifest>(&reading))
            return QStringLiteral("Verification failed: the manifest of ") + exportDir +
                   QStringLiteral(" cannot be trusted (") + invalid->reason +
                   QStringLiteral("); the copy in ") + target +
                   QStringLiteral(" is left for inspection");
        std::map<QString, std::optional<FileDigest>> found;
        const ExportManifest &manifest = std::get<ExportManifest>(reading);
        for (const auto &entry : copied) {
            // Not a structured binding: clang 14 cannot capture one in a lambda.
            const QString &name = entry.first;
            const bool listed = std::any_of(
                manifest.recordings.begin(), manifest.recordings.end(),
                [&name](const ManifestRecording &recording) { return recording.path == name; });
            if (listed || name.endsWith(QLatin1String(".lmr")))
                found[name] = entry.second;
        }
        ExportVerification verification;
        verification.outcome = ExportVerification::Outcome::checked;
        verification.recordings = compareWithManifest(manifest, found);
        if (!verification.hasDifferences())
            return std::nullopt;
        return QStringLiteral("Verification failed: ") + verification.summary() +
               QStringLiteral(" (the copy in ") + target +
               QStringLiteral(" is left for inspection)");
    } catch (const std::exception &caught) {
        return QString::fromUtf8(caught.what());
    }
}

void DownloaderCubit::copyTree(const QString &exportDir, const QString &target,
                               std::map<QString, FileDigest> *topLevelDigests) {
    const fs::path root = toPath(exportDir);
    const fs::path destinationRoot = toPath(target);
    std::error_code error;
    fs::create_directories(destinationRoot, error);
    if (error)
        fail(QStringLiteral("Cannot create directory"), destinationRoot, error);
    if (!fs::is_directory(root, error))
        fail(QStringLiteral("Cannot read directory"), root,
             error ? error : std::make_error_code(std::errc::not_a_directory));

    // What an interrupted download left in the target.
    removePartialFiles(target, false);

    // The walk only lists (and makes the folders); the copies then run in parallel.
    struct FileToCopy {
        fs::path from;
        fs::path to;
        bool topLevel;
    };
    std::vector<FileToCopy> files;
    fs::recursive_directory_iterator it(root, error), end;
    if (error)
        fail(QStringLiteral("Cannot read directory"), root, error);
    for (; it != end; it.increment(error)) {
        if (error)
            fail(QStringLiteral("Cannot read directory"), root, error);
        // Links are neither followed nor copied: only the export's own files leave it.
        const fs::file_status status = it->symlink_status(error);
        if (error || !fs::is_regular_file(status))
            continue;
        // Half-written copies of an interrupted import are not part of the export.
        if (isPartialFileName(fromPath(it->path().filename())))
            continue;
        const fs::path destination = destinationRoot / it->path().lexically_relative(root);
        fs::create_directories(destination.parent_path(), error);
        if (error)
            fail(QStringLiteral("Cannot create directory"), destination.parent_path(), error);
        files.push_back({it->path(), destination, it.depth() == 0});
    }
    if (error)
        fail(QStringLiteral("Cannot read directory"), root, error);

    std::mutex mutex;
    forEachInParallel(files.size(), fileWorkThreadsFor(files.size()), [&]() -> ItemWork {
        return [&](std::size_t i) {
            const FileToCopy &file = files[i];
            if (file.topLevel && isJobBookkeepingFile(fromPath(file.from.filename()))) {
                copyBookkeepingFile(file.from, file.to);
                return;
            }
            if (!topLevelDigests || !file.topLevel) {
                copyFileReplacing(fromPath(file.from), fromPath(file.to));
                return;
            }
            FileDigest digest;
            copyFileReplacing(fromPath(file.from), fromPath(file.to), &digest);
            const std::lock_guard lock(mutex);
            (*topLevelDigests)[fromPath(file.from.filename())] = digest;
        };
    });
}

} // namespace qorvin
