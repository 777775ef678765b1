#pragma once

#include "cards/sd_card_model.h"
#include "core/state_holder.h"
#include "jobs/job_cubit.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

namespace qorvin {

class AnalysisJobCubit;
class CardFileCopierJobCubit;
class DownloaderCubit;
class ExtractorCubit;

using JobList = QList<JobCubit *>;

// The application's job list, oldest first. Jobs are appended and never removed; the holder
// owns them for the life of the process. Every change publishes a new list.
class JobsCubit : public StateHolder<JobList> {
    Q_OBJECT
public:
    explicit JobsCubit(QObject *parent = nullptr);

    // Appends a job this holder takes ownership of (if it has none yet) and publishes the list.
    JobCubit *append(JobCubit *job);

    // A new extraction job in state `initial`, not listed and not started. This holder owns it.
    ExtractorCubit *createExtractionJob();
    // Starts `job.run(exportDir)` without waiting and lists the job (again, if it was listed).
    ExtractorCubit *runExtractionJob(ExtractorCubit *job, const QString &exportDir);
    // Runs the extraction as runExtractionJob does and, once it has completed and left no error
    // log, starts the analysis of the export, whoever is still watching.
    ExtractorCubit *runExtractionThenAnalysis(ExtractorCubit *job, const QString &exportDir);
    // Starts an analysis of the export directory in `args` (one element) and lists it.
    AnalysisJobCubit *analyze(const QStringList &args);
    // Starts a download of the export at `path` into output_<name> and lists it.
    DownloaderCubit *download(const QString &path, const QString &name);

    // Starts copying the recordings off `card` and lists the job.
    CardFileCopierJobCubit *copyCardFiles(const SdCardInfo &card);

private:
    // A copy of the current list with `job` at the end is always a new value, even when the job
    // is listed already, so observers always hear of it.
    void publishWith(JobCubit *job);
    QCoro::Task<> analyseAfter(ExtractorCubit *job, QString exportDir);
};

} // namespace qorvin
