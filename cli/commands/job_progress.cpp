#include "commands/job_progress.h"

#include "event_output.h"
#include "jobs/job_wait.h"
#include "orderly_stop.h"

#include <QTimer>

namespace qorvin::cli {

namespace {

constexpr int kPollMs = 250;

void emitProgress(const JobStage &stage, const JobState &state) {
    if (!state.isRunning())
        return;
    const int percent = std::get<job_state::Running>(state.value()).completedPercentage;
    if (stage.totalBytes > 0)
        emitEvent(CommandEvent::progress(stage.name, stage.label, stage.totalBytes * percent / 100,
                                         stage.totalBytes, CommandEvent::Unit::bytes));
    else
        emitEvent(CommandEvent::progress(stage.name, stage.label, percent, 100,
                                         CommandEvent::Unit::percent));
}

} // namespace

QCoro::Task<JobState> followJob(JobStage stage, JobCubit *job) {
    emitEvent(CommandEvent::stageStarted(stage.name, stage.label));
    emitProgress(stage, job->state());
    const QMetaObject::Connection connection = QObject::connect(
        job, &StateHolderBase::changed, job, [job, stage] { emitProgress(stage, job->state()); });
    QTimer poll;
    if (stage.bytesDone && stage.totalBytes > 0) {
        QObject::connect(&poll, &QTimer::timeout, job, [&stage] {
            emitEvent(CommandEvent::progress(stage.name, stage.label,
                                             std::min(stage.bytesDone(), stage.totalBytes),
                                             stage.totalBytes, CommandEvent::Unit::bytes));
        });
        poll.start(kPollMs);
    }
    JobState end = co_await waitForEnd(job);
    poll.stop();
    QObject::disconnect(connection);
    CommandEvent::StageStatus status = CommandEvent::StageStatus::done;
    if (end.isCompleted()) {
        // A stage ends at its whole, also when the job's last report was short of it.
        emitProgress(stage, JobState::running(100));
    } else {
        status = stopSignal() != 0 ? CommandEvent::StageStatus::interrupted
                                   : CommandEvent::StageStatus::failed;
    }
    emitEvent(CommandEvent::stageEnded(stage.name, stage.label, status));
    co_return end;
}

QString jobFailureText(const JobState &state) {
    if (const auto *failed = std::get_if<job_state::Failed>(&state.value()))
        return failed->error.value_or(QStringLiteral("The job failed."));
    return QStringLiteral("The job did not finish.");
}

} // namespace qorvin::cli
