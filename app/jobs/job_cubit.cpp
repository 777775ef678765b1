#include "jobs/job_cubit.h"

#include "app_logger.h"

namespace qorvin {

JobCubit::JobCubit(QObject *parent)
    : StateHolder<JobState>(JobState::initial(), parent) {}

void JobCubit::onPublished(const JobState &state) {
    AppLogger::instance().debug(state.toString());
}

} // namespace qorvin
