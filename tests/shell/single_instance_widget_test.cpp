// One app per user: a second start of the real program asks the first to show its window and
// ends with status 0.
#include "single_instance.h"
#include "support/test_support.h"
#include "test_paths.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace qorvin::shell {
namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", previous); }

    QTemporaryDir runtime;
    QByteArray previous;
};

TEST_F(SingleInstanceTest, ASecondStartRaisesTheFirstAndEndsWithStatusZero) {
    SingleInstance first;
    ASSERT_TRUE(first.claim());
    EXPECT_TRUE(QFileInfo::exists(runtime.path() + QStringLiteral("/qorvin-researcher.sock")));
    QSignalSpy raised(&first, &SingleInstance::activationRequested);

    test::IsolatedHome home;
    QProcessEnvironment environment = home.environment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(QORVIN_BIN_DIR "/qorvin_researcher"), {});
    ASSERT_TRUE(second.waitForStarted());
    ASSERT_TRUE(
        QTest::qWaitFor([&second] { return second.state() == QProcess::NotRunning; }, 20000))
        << "the second start kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(raised.count(), 1);
    // It ended before building anything of its own: no login item was written in its home.
    EXPECT_FALSE(QFileInfo::exists(home.path() +
                                   QStringLiteral("/.config/autostart/qorvin-researcher.desktop")));
}

TEST_F(SingleInstanceTest, ASocketLeftByAnEndedAppDoesNotStopTheNextStart) {
    // What a killed app leaves behind: the socket file, nobody listening.
    {
        SingleInstance crashed;
        ASSERT_TRUE(crashed.claim());
    }
    test::writeFile(runtime.path() + QStringLiteral("/qorvin-researcher.sock"));
    SingleInstance next;
    EXPECT_TRUE(next.claim());
}

} // namespace
} // namespace qorvin::shell
