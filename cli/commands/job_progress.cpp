#include "commands/job_progress.h"

#include "cli_context.h"
#include "jobs/job_wait.h"
#include "utils/terminal_text.h"

#include <QPointer>

namespace qorvin::cli {

QCoro::Task<JobState> followJob(QString label, JobCubit *job) {
    auto print = [label](const JobState &state) {
        out() << label << ": " << escapeMessage(state.toString()) << Qt::endl;
    };
    if (!job->state().isInitial())
        print(job->state());
    const QMetaObject::Connection connection = QObject::connect(
        job, &StateHolderBase::changed, job, [job, print] { print(job->state()); });
    JobState end = co_await waitForEnd(job);
    QObject::disconnect(connection);
    if (end.isFailed()) {
        end.when<void>([](const std::optional<QString> &) {},
                       [](const std::optional<QString> &error) {
                           err() << escapeMessage(error.value_or(QStringLiteral("failed")))
                                 << Qt::endl;
                       },
                       [] {}, [](int) {});
    }
    co_return end;
}

} // namespace qorvin::cli
