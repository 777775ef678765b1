#include "core/wait_for_task.h"
#include "main.h"

#include "core/navigator_key.h"
#include "core/service_registry.h"
#include "qorvin.h"
#include "support/test_support.h"

#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

class Startup : public ::testing::Test {
protected:
    void SetUp() override { ServiceRegistry::instance().reset(); }
    void TearDown() override { ServiceRegistry::instance().reset(); }
    QString envFile(const QByteArray &content) {
        const QString path = dir.filePath(QStringLiteral(".env"));
        test::writeFile(path, content);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(Startup, ShowsTheWindowAndAttachesTheRootScreen) {
    QMainWindow window;
    const StartupOutcome outcome =
        waitForTask(main(window, envFile("BASEURL_GRAPHQL=http://127.0.0.1:1/graphql\n")));
    ASSERT_TRUE(outcome.succeeded) << outcome.error.toStdString();
    EXPECT_TRUE(window.isVisible());
    // The test screen is smaller than the window wants: it is cut to fit, frame included.
    const QRect available = window.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window.frameGeometry()));
    EXPECT_LE(window.width(), 1400);
    EXPECT_LE(window.height(), 900);
    EXPECT_EQ(window.minimumSize(), window.size());
    auto *root = qobject_cast<Qorvin *>(window.centralWidget());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ServiceRegistry::instance().get<NavigatorKey>().currentContext(),
              static_cast<RootContext *>(root));
}

TEST_F(Startup, AConfigurationProblemBuildsNoScreen) {
    QMainWindow window;
    const StartupOutcome outcome = waitForTask(main(window, envFile("EXPOSE_LOGS=on\n")));
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("BASEURL_GRAPHQL")));
    EXPECT_EQ(window.centralWidget(), nullptr);
}

} // namespace
} // namespace qorvin
