#include "jobs/jobs_cubit.h"

#include "jobs/analysis_job_cubit.h"
#include "jobs/card_file_copier_job_cubit.h"
#include "jobs/downloader_cubit.h"
#include "jobs/extractor_cubit.h"
#include "jobs/job_wait.h"
#include "store/directory_services.h"

#include <QDebug>
#include <QDir>

namespace qorvin {

JobsCubit::JobsCubit(QObject *parent)
    : StateHolder<JobList>(JobList{}, parent) {}

JobCubit *JobsCubit::append(JobCubit *job) {
    if (!job->parent())
        job->setParent(this);
    publishWith(job);
    return job;
}

ExtractorCubit *JobsCubit::createExtractionJob() {
    return new ExtractorCubit(this);
}

void JobsCubit::discardExtractionJob(ExtractorCubit *job) {
    // A job that has started may still be at work; it ends listed, like every other.
    if (!job || job->parent() != this || state().contains(job) || !job->state().isInitial())
        return;
    delete job;
}

ExtractorCubit *JobsCubit::runExtractionJob(ExtractorCubit *job, const QString &exportDir) {
    // Started before it is listed: observers of the list see a job already at work. The task
    // runs to its end on its own.
    workedOn(exportDir);
    job->run(exportDir);
    append(job);
    return job;
}

ExtractorCubit *JobsCubit::runExtractionThenAnalysis(ExtractorCubit *job,
                                                     const QString &exportDir) {
    runExtractionJob(job, exportDir);
    analyseAfter(job, exportDir);
    return job;
}

QCoro::Task<> JobsCubit::analyseAfter(ExtractorCubit *job, QString exportDir) {
    QPointer<JobsCubit> self(this);
    const JobState extracted = co_await waitForEnd(job);
    if (!self || !extracted.isCompleted())
        co_return;
    try {
        if (DirectoryService(exportDir).readDirectoryErrorLog(exportDir))
            co_return;
    } catch (const std::exception &error) {
        // An unreadable log still means the export is in error.
        qDebug().noquote() << QStringLiteral("Error during extraction or analysis: ") +
                                  QString::fromUtf8(error.what());
        co_return;
    }
    analyze({exportDir});
}

AnalysisJobCubit *JobsCubit::analyze(const QStringList &args) {
    auto *job = new AnalysisJobCubit(this);
    if (!args.isEmpty())
        workedOn(args.first());
    job->run(args);
    append(job);
    return job;
}

DownloaderCubit *JobsCubit::download(const QString &path, const QString &name) {
    auto *job = new DownloaderCubit(this);
    job->run(path, name);
    append(job);
    return job;
}

CardFileCopierJobCubit *JobsCubit::copyCardFiles(const SdCardInfo &card) {
    auto *job = new CardFileCopierJobCubit(card, this);
    job->run();
    append(job);
    return job;
}

void JobsCubit::workedOn(const QString &exportDir) {
    const QString clean = QDir::cleanPath(exportDir);
    if (!exportsWorkedOn_.contains(clean))
        exportsWorkedOn_.append(clean);
}

void JobsCubit::publishWith(JobCubit *job) {
    JobList next = state();
    next.append(job);
    emit(std::move(next));
}

} // namespace qorvin
