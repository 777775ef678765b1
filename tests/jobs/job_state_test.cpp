#include "jobs/job_state.h"

#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(JobState, TextFormNamesTheAlternativeAndPayload) {
    const std::vector<std::pair<JobState, QString>> cases{
        {JobState::initial(), QStringLiteral("JobState.initial()")},
        {JobState::running(40), QStringLiteral("JobState.running(completedPercentage: 40)")},
        {JobState::completed(QStringLiteral("/data/x")),
         QStringLiteral("JobState.completed(outputDir: /data/x)")},
        {JobState::completed(), QStringLiteral("JobState.completed(outputDir: null)")},
        {JobState::failed(QStringLiteral("boom")), QStringLiteral("JobState.failed(error: boom)")},
        {JobState::failed(), QStringLiteral("JobState.failed(error: null)")},
    };
    for (const auto &[state, text] : cases)
        EXPECT_EQ(state.toString(), text);
}

TEST(JobState, EqualityIsByAlternativeAndPayload) {
    EXPECT_EQ(JobState::running(40), JobState::running(40));
    EXPECT_NE(JobState::running(40), JobState::running(41));
    EXPECT_NE(JobState::completed(), JobState::completed(QString()));
    EXPECT_NE(JobState::failed(), JobState::completed());
    EXPECT_EQ(JobState(), JobState::initial());
}

} // namespace
} // namespace qorvin
