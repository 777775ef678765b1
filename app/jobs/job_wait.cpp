#include "jobs/job_wait.h"

#include "core/signal_wait.h"

#include <QCoroTimer>
#include <QPointer>
#include <QTimer>

namespace qorvin {

namespace {
bool isFinal(const JobState &state) {
    return state.isCompleted() || state.isFailed();
}
} // namespace

QCoro::Task<JobState> waitForEnd(JobCubit *job) {
    QPointer<JobCubit> watched(job);
    while (watched && !isFinal(watched->state())) {
        SignalWait changed(watched.data(), &StateHolderBase::changed);
        co_await changed;
    }
    // The final state is published before the step's last file operations; they run
    // synchronously, so one turn of the event loop sees them done.
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await turn;
    JobState last = watched ? watched->state() : JobState::failed(QStringLiteral("Job deleted"));
    co_return last;
}

} // namespace qorvin
