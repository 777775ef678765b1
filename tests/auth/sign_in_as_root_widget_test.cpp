// Run as root, the web engine ends the whole process when it starts with its sandbox on. The
// sign-in then says why instead, and the window stays.
#include "auth/views/web_sign_in_browser.h"
#include "core/wait_for_task.h"
#include "l10n/s.h"
#include "settings/views/web_page_viewer.h"

#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

namespace qorvin {
namespace {

TEST(SignInAsRoot, WithTheSandboxOnTheSignInSaysWhyAndTheWindowStays) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root meets this";
    // Each test runs in a process of its own; the engine must not have been started in it.
    ASSERT_FALSE(WebPageViewer::engineLoaded());
    const QByteArray disable = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");

    QWidget window;
    window.resize(800, 600);
    window.show();
    WebSignInBrowser browser(&window);
    const std::optional<QUrl> redirect =
        waitForTask(browser.browse(QUrl(QStringLiteral("https://id.example/authorize")),
                                   QUrl(QStringLiteral("http://127.0.0.1:9/callback"))));
    EXPECT_EQ(redirect, std::nullopt);
    EXPECT_FALSE(WebPageViewer::engineLoaded());
    EXPECT_FALSE(browser.page());
    auto *box = window.findChild<QMessageBox *>(QStringLiteral("SignInRefusedAsRoot"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
    EXPECT_EQ(box->text(), S().signInRefusedAsRoot());
    EXPECT_TRUE(box->text().contains(QStringLiteral("qorvin login")));
    box->accept();
    EXPECT_TRUE(window.isVisible());

    qputenv("QTWEBENGINE_DISABLE_SANDBOX", disable);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

} // namespace
} // namespace qorvin
