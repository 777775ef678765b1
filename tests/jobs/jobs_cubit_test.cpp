#include "jobs/jobs_cubit.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

QStringList &debugLines() {
    static QStringList lines;
    return lines;
}

void captureDebug(QtMsgType type, const QMessageLogContext &, const QString &text) {
    if (type == QtDebugMsg)
        debugLines() << text;
}

TEST(JobCubit, LogsEveryPublishedStateOnce) {
    debugLines().clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureDebug);
    JobCubit job;
    job.emit(JobState::running(0));
    job.emit(JobState::running(40));
    job.emit(JobState::running(40));
    job.emit(JobState::completed(QStringLiteral("/out")));
    qInstallMessageHandler(previous);

    EXPECT_EQ(debugLines(),
              (QStringList{QStringLiteral("JobState.running(completedPercentage: 0)"),
                           QStringLiteral("JobState.running(completedPercentage: 40)"),
                           QStringLiteral("JobState.completed(outputDir: /out)")}));
}

TEST(JobsCubit, EveryAppendPublishesANewListOldestFirst) {
    JobsCubit jobs;
    QSignalSpy spy(&jobs, &StateHolderBase::changed);
    auto *first = new JobCubit;
    auto *second = new JobCubit;

    jobs.append(first);
    EXPECT_EQ(spy.count(), 1);
    jobs.append(second);
    jobs.append(first);

    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(jobs.state(), (JobList{first, second, first}));
    EXPECT_EQ(first->parent(), &jobs) << "the list owns its jobs";
}

} // namespace
} // namespace qorvin
