#include "jobs/extractor_cubit.h"

#include "app_logger.h"
#include "filemanagement/models/directory_services.h"
#include "jobs/util/file_copy.h"
#include "jobs/util/file_system_error.h"
#include "jobs/util/file_work.h"
#include "jobs/util/job_exception.h"
#include "jobs/util/job_markers.h"
#include "jobs/util/zip_extraction.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QPointer>

namespace qorvin {

namespace {

const QString kMarker = QStringLiteral(".1");

// The blocking part of the data step. Returns the failure's text, or nothing on success.
std::optional<QString> extractDataBlocking(const ExtractDataParams &params) {
    try {
        if (params.sourceDirectory && !move(*params.sourceDirectory, params.exportDir))
            throw JobException(QStringLiteral("Directory rename failed"));
        if (params.filePaths) {
            for (const QString &path : *params.filePaths)
                copyFileReplacing(path,
                                  params.exportDir + QLatin1Char('/') + QFileInfo(path).fileName());
        }
        if (params.archivePath)
            extractTopLevelEntries(*params.archivePath, params.exportDir);
        ExtractorCubit::validateData(params.exportDir);
        return std::nullopt;
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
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
    std::optional<QString> failure = guarded([&] { initialize(exportDir); });
    if (!failure) {
        QFuture<std::optional<QString>> work = extractData(paramsFor(exportDir));
        failure = co_await work;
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

QFuture<std::optional<QString>> ExtractorCubit::extractData(ExtractDataParams params) {
    return runFileWork([params] { return extractDataBlocking(params); });
}

void ExtractorCubit::validateData(const QString &exportDir) {
    if (getFilesInDirectory(exportDir).isEmpty())
        throw JobException(QStringLiteral("No .lmr files found"));
}

void ExtractorCubit::initialize(const QString &exportDir) {
    AppLogger::instance().debug(QStringLiteral("Data extraction: Base Directory ") + exportDir);
    emit(JobState::running(0));
    createMarker(exportDir, kMarker);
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

} // namespace qorvin
