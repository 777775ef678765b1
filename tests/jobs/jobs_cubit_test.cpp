#include "jobs/jobs_cubit.h"

#include "jobs/extractor_cubit.h"
#include "jobs/job_wait.h"

#include <QCoroTask>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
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

// A screen left without processing gives its job back; a job that has run stays listed, and
// one made by nobody else's list is not this list's to free.
TEST(JobsCubit, OnlyAnExtractionJobNeverRunIsDiscarded) {
    QTemporaryDir dir;
    JobsCubit jobs;
    QPointer<ExtractorCubit> unused = jobs.createExtractionJob();
    QPointer<ExtractorCubit> used = jobs.createExtractionJob();
    ExtractorCubit foreign;
    jobs.runExtractionJob(used, dir.filePath(QStringLiteral("data/2024-06-01/P")));
    QSignalSpy spy(&jobs, &StateHolderBase::changed);

    jobs.discardExtractionJob(unused);
    jobs.discardExtractionJob(used);
    jobs.discardExtractionJob(&foreign);
    jobs.discardExtractionJob(nullptr);

    EXPECT_TRUE(unused.isNull());
    ASSERT_FALSE(used.isNull());
    EXPECT_EQ(jobs.state(), JobList{used.data()});
    EXPECT_EQ(spy.count(), 0) << "the list never held the discarded job";
    QCoro::waitFor(waitForEnd(used.data()));
}

} // namespace
} // namespace qorvin
