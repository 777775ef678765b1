// The start-up measurement run of the real program: it reports and quits also when nobody is
// signed in, where the first frame is the sign-in page's.
#include "support/test_support.h"
#include "test_paths.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace qorvin::shell {
namespace {

TEST(ReportStartup, ReportsAndQuitsWithNobodySignedIn) {
    test::IsolatedHome home;
    const QString env = home.path() + QStringLiteral("/qorvin.env");
    // Nobody is signed in and no server answers: the app stays on the sign-in page.
    test::writeFile(env, "BASEURL_GRAPHQL=http://127.0.0.1:1/graphql\n");
    QProcessEnvironment environment = home.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No session bus: no secret service, so nothing can be stored from an earlier run.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QProcess app;
    app.setProcessEnvironment(environment);
    app.start(QStringLiteral(QORVIN_BIN_DIR "/qorvin_researcher"),
              {QStringLiteral("--report-startup"), QStringLiteral("--env"), env});
    ASSERT_TRUE(app.waitForStarted());
    const bool ended = app.waitForFinished(60000);
    if (!ended) {
        app.kill();
        app.waitForFinished();
    }
    const QString printed = QString::fromUtf8(app.readAllStandardOutput());
    ASSERT_TRUE(ended) << "still running after 60 s; printed: " << printed.toStdString();
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Start-up: first frame painted")))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Start-up: idle resident memory")))
        << printed.toStdString();
}

} // namespace
} // namespace qorvin::shell
