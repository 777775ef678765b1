// The app's side of the sign-in page's program, with fixture programs in its place: answers are
// taken only from the program's own socket, never from its standard output (which the web
// engine's helpers share), and a line past the bound or a program that cannot start ends the
// sign-in with a reason.
#include "auth/views/sign_in_page_process.h"

#include "support/test_support.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

const QUrl kRedirect(QStringLiteral("http://127.0.0.1:9/callback"));

class SignInProgram : public ::testing::Test {
protected:
    // A program that runs `script` (bash) in place of the sign-in page.
    QString program(const QByteArray &script) {
        const QString path = dir.filePath(QStringLiteral("sign-in-%1").arg(++made));
        test::writeFile(path, "#!/bin/bash\n" + script + '\n');
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QTemporaryDir dir;
    int made = 0;
};

TEST_F(SignInProgram, AnswersComeOnlyFromItsOwnChannel) {
    const struct {
        const char *name;
        QByteArray script;
        bool redirected;
        bool loadedFine;
        bool loadFailed;
    } cases[] = {
        {"a redirect on its channel",
         "echo 'redirect http://127.0.0.1:9/callback?code=c&state=s' >&3; cat >/dev/null", true,
         false, false},
        {"a redirect on standard output, which the engine's helpers share",
         "echo 'redirect http://127.0.0.1:9/callback?code=forged'; echo 'loaded 1' >&3;"
         " cat >/dev/null",
         false, true, false},
        {"an answer line past 16 KB", "head -c 20000 /dev/zero | tr '\\0' a >&3; exec sleep 60",
         false, false, true},
        {"a channel closed before any answer", "exec 3>&-; exit 0", false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *window = new SignInPageProcess(kRedirect, QStringLiteral("Sign-in page"), nullptr,
                                             nullptr, program(c.script));
        QSignalSpy redirected(window, &SignInPageProcess::redirected);
        QSignalSpy loaded(window, &SignInPageProcess::loadFinished);
        window->load(QUrl(QStringLiteral("http://127.0.0.1:9/authorize")), QRect());
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !redirected.isEmpty() || !loaded.isEmpty(); }, 20000));
        EXPECT_EQ(!redirected.isEmpty(), c.redirected);
        if (c.redirected) {
            EXPECT_EQ(redirected.first().first().toUrl().query(), QStringLiteral("code=c&state=s"));
        }
        EXPECT_EQ(!loaded.isEmpty() && loaded.first().first().toBool(), c.loadedFine);
        EXPECT_EQ(!loaded.isEmpty() && !loaded.first().first().toBool(), c.loadFailed);
        delete window;
    }
}

TEST_F(SignInProgram, AProgramThatCannotStartSaysSo) {
    SignInPageProcess window(kRedirect, QStringLiteral("Sign-in page"), nullptr, nullptr,
                             dir.filePath(QStringLiteral("missing")));
    QSignalSpy failed(&window, &SignInPageProcess::startFailed);
    QSignalSpy loaded(&window, &SignInPageProcess::loadFinished);
    window.load(QUrl(QStringLiteral("http://127.0.0.1:9/authorize")), QRect());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, 5000));
    EXPECT_TRUE(loaded.isEmpty()) << "not reported as a page that failed to load";
}

} // namespace
} // namespace qorvin
