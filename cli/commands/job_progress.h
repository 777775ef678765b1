#pragma once

#include "jobs/job_cubit.h"

#include <QCoroTask>
#include <QString>

#include <functional>

namespace qorvin::cli {

// One job as a stage of a command's events.
struct JobStage {
    JobStage(QString stageName, QString stageLabel, qint64 bytes = 0,
             std::function<qint64()> arrived = {})
        : name(std::move(stageName))
        , label(std::move(stageLabel))
        , totalBytes(bytes)
        , bytesDone(std::move(arrived)) {}

    // The stage's machine name and its words for a person.
    QString name;
    QString label;
    // When known, the bytes the job handles: its percentage is then shown as bytes.
    qint64 totalBytes = 0;
    // When given, asked a few times a second while the job runs: the bytes done so far (for a
    // job that reports no progress of its own while it works).
    std::function<qint64()> bytesDone;
};

// Emits the job's stage as it starts and ends, with its progress between, until the job ends;
// gives the final state. A failure is left to the command to tell (as its last event).
QCoro::Task<JobState> followJob(JobStage stage, JobCubit *job);

// The failure's reason of a failed job, for a person.
QString jobFailureText(const JobState &state);

} // namespace qorvin::cli
