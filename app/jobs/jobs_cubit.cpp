#include "jobs/jobs_cubit.h"

namespace qorvin {

JobsCubit::JobsCubit(QObject *parent)
    : StateHolder<JobList>(JobList{}, parent) {}

JobCubit *JobsCubit::append(JobCubit *job) {
    if (!job->parent())
        job->setParent(this);
    publishWith(job);
    return job;
}

void JobsCubit::publishWith(JobCubit *job) {
    JobList next = state();
    next.append(job);
    emit(std::move(next));
}

} // namespace qorvin
