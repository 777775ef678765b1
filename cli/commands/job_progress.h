#pragma once

#include "jobs/job_cubit.h"

#include <QCoroTask>
#include <QString>

namespace qorvin::cli {

// Prints "<label>: <state>" on stdout for the job's current state and every later one until it
// ends; a failure's text also goes to stderr. Gives the final state.
QCoro::Task<JobState> followJob(QString label, JobCubit *job);

} // namespace qorvin::cli
