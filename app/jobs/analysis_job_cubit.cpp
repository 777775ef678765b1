#include "jobs/analysis_job_cubit.h"

#include "app_logger.h"
#include "core/process_runner.h"
#include "files/file_copy.h"
#include "files/marker_lock.h"
#include "jobs/util/job_context.h"
#include "jobs/util/job_markers.h"
#include "jobs/util/lmr_extractor_binary.h"
#include "store/directory_services.h"

#include <QFileInfo>
#include <QPointer>

namespace qorvin {

namespace {

const QString kMarker = QStringLiteral(".2");

// Runs a file step; gives "Analysis failed: " and its failure's text, or nothing.
template <typename Step> std::optional<QString> guarded(Step step) {
    try {
        step();
        return std::nullopt;
    } catch (const std::exception &caught) {
        return QStringLiteral("Analysis failed: ") + QString::fromUtf8(caught.what());
    }
}

// Why a program did not start, in words that name the cause.
QString startFailureReason(const QString &program, const QString &systemText) {
    const QFileInfo info(program);
    if (!info.exists())
        return QStringLiteral("no such file");
    if (info.isDir())
        return QStringLiteral("it is a folder");
    if (!info.isExecutable())
        return QStringLiteral("not executable");
    return systemText;
}

} // namespace

AnalysisJobCubit::AnalysisJobCubit(QObject *parent)
    : JobCubit(parent) {}

QCoro::Task<> AnalysisJobCubit::run(QStringList args) {
    QPointer<AnalysisJobCubit> self(this);
    const QString exportDir = args.value(0);

    RootContext *context = currentRootContext();
    if (!context) {
        error(exportDir, QStringLiteral("Analysis failed - No context"));
        co_return;
    }
    const std::optional<QString> chosen = context->jobSettings().analysisBinaryPath;
    const QString program = chosen ? *chosen : getLmrExtractorBinaryPath();

    // The marker comes first, before anything is awaited: the import before this analysis has
    // just removed its own, and until this one is there the export looks complete.
    // The awaits stay outside any try block: with one inside, GCC 12 destroyed this coroutine's
    // by-value parameter twice.
    MarkerLock lock;
    std::optional<QString> failure = guarded([&] { lock = initialize(exportDir); });
    if (!failure && !lock.isHeld())
        failure = QStringLiteral("Analysis failed: ") + exportDir +
                  QStringLiteral("/.2 could not be locked");
    if (!failure) {
        // Tools copied without their mode bits still run; a failed chmod shows up at the start.
        const QStringList chmodArguments{QStringLiteral("+x"), program};
        co_await runProcess(QStringLiteral("chmod"), chmodArguments);
        // A job gone meanwhile belongs to an app that is closing: the analysis is not started.
        ProcessResult result;
        result.stopped = true;
        if (self)
            result = co_await runProcess(program, args);
        AppLogger::instance().debug(QStringLiteral("Output: ") + result.stdOut);
        AppLogger::instance().debug(QStringLiteral("Error output: ") + result.stdErr);
        if (result.stopped)
            failure = interruptedText(kMarker);
        else if (!result.started)
            failure = QStringLiteral("Analysis failed: cannot start ") + program +
                      QStringLiteral(": ") + startFailureReason(program, result.errorString);
        else if (result.exitCode != 0)
            failure = QStringLiteral("Analysis failed\n") + result.stdErr;
    }

    if (!self) {
        finishMarkers(exportDir, kMarker, failure);
        co_return;
    }
    if (!failure)
        failure = guarded([&] { success(exportDir); });
    if (failure)
        error(exportDir, *failure);
}

MarkerLock AnalysisJobCubit::initialize(const QString &exportDir) {
    AppLogger::instance().debug(QStringLiteral("Starting Analysis of ") + exportDir +
                                QStringLiteral(" using ") + state().toString());
    emit(JobState::running(0));
    MarkerLock lock = MarkerLock::acquire(exportDir, kMarker, MarkerLock::Mode::shared);
    // A retry after an interrupted import: its marker and half-written copies go.
    removeAbandonedMarker(exportDir, QStringLiteral(".1"));
    removePartialFiles(exportDir, false);
    return lock;
}

void AnalysisJobCubit::success(const QString &exportDir) {
    AppLogger::instance().debug(QStringLiteral("Analysis complete"));
    emit(JobState::completed());
    removeMarker(exportDir, kMarker);
    DirectoryService(exportDir).clearDirectoryError();
}

void AnalysisJobCubit::error(const QString &exportDir, const QString &errorText) {
    AppLogger::instance().debug(errorText);
    emit(JobState::failed(errorText));
    recordFailure(exportDir, kMarker, errorText);
}

} // namespace qorvin
