#pragma once

#include "jobs/job_cubit.h"

#include <QCoroTask>

namespace qorvin {

// Waits until `job` publishes `completed` or `failed` and the step that published it has
// finished its file work (markers), then gives that state. For callers that run a job and
// act on its outcome: the command line and tests.
QCoro::Task<JobState> waitForEnd(JobCubit *job);

} // namespace qorvin
