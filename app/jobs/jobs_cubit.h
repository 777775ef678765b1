#pragma once

#include "core/state_holder.h"
#include "jobs/job_cubit.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

namespace qorvin {

using JobList = QList<JobCubit *>;

// The application's job list, oldest first. Jobs are appended and never removed; the holder
// owns them for the life of the process. Every change publishes a new list.
class JobsCubit : public StateHolder<JobList> {
    Q_OBJECT
public:
    explicit JobsCubit(QObject *parent = nullptr);

    // Appends a job this holder takes ownership of (if it has none yet) and publishes the list.
    JobCubit *append(JobCubit *job);

    // The operations that create and start each kind of job join here as those jobs land:
    // createExtractionJob, runExtractionJob, analyze, download, copyCardFiles.

private:
    // A copy of the current list with `job` at the end is always a new value, even when the job
    // is listed already, so observers always hear of it.
    void publishWith(JobCubit *job);
};

} // namespace qorvin
