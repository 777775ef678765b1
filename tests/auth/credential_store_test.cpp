// The credential store when the secret service keeps a request waiting for ever (an unlock
// prompt nobody completes): a bounded wait, then memory for that run, asked again at the next
// sign-in; a sign-out takes the entry out of the secret service too.
#include "auth/credential_store.h"
#include "core/wait_for_task.h"
#include "support/console_capture.h"
#include "support/secret_service_stand_in.h"

#include <gtest/gtest.h>

namespace qorvin {
namespace {

using namespace std::chrono_literals;

TEST(CredentialStoreWait, ASecretServiceThatNeverAnswersFallsBackToMemoryForTheRun) {
    test::SecretServiceStandIn store(100ms);
    store.entries.insert(QStringLiteral("tokens"), "kept by an earlier run");
    store.neverAnswers = true;
    test::ConsoleCapture console;

    EXPECT_EQ(waitForTask(store.read(QStringLiteral("tokens"))), std::nullopt);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_EQ(console.count(QStringLiteral("the secret service did not answer within"), true), 1)
        << console.lines().join(u'\n').toStdString();

    // The rest of the run keeps its secrets in memory without waiting again.
    const int asked = store.requests;
    waitForTask(store.write(QStringLiteral("tokens"), "this run's"));
    EXPECT_EQ(waitForTask(store.read(QStringLiteral("tokens"))), QByteArray("this run's"));
    EXPECT_EQ(store.requests, asked);

    // The next sign-in asks the secret service again; it answers now. What this run kept in
    // memory is newer than what the secret service holds.
    store.neverAnswers = false;
    store.entries.insert(QStringLiteral("other"), "in the secret service");
    EXPECT_TRUE(store.askSecretServiceAgain());
    EXPECT_FALSE(store.askSecretServiceAgain()) << "once per time-out";
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(waitForTask(store.read(QStringLiteral("tokens"))), QByteArray("this run's"));
    EXPECT_EQ(waitForTask(store.read(QStringLiteral("other"))),
              QByteArray("in the secret service"));
    EXPECT_EQ(store.requests, asked + 1);
}

TEST(CredentialStoreWait, ASignOutAfterTheFallbackRemovesTheEntryFromTheSecretServiceToo) {
    test::SecretServiceStandIn store(100ms);
    store.entries.insert(QStringLiteral("tokens"), "kept by an earlier run");
    store.neverAnswers = true;
    waitForTask(store.write(QStringLiteral("tokens"), "this run's"));
    ASSERT_FALSE(store.isPersistent());

    // The secret service has come back by the time the user signs out.
    store.neverAnswers = false;
    waitForTask(store.remove(QStringLiteral("tokens")));
    EXPECT_FALSE(store.entries.contains(QStringLiteral("tokens")));
    EXPECT_EQ(waitForTask(store.read(QStringLiteral("tokens"))), std::nullopt);
}

} // namespace
} // namespace qorvin
