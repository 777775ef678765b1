// Texts from outside (file and folder names here) reach the terminal escaped, in every stream
// of every command: an escape sequence in a name never drives the terminal.
#include "support/faulty_servers.h"
#include "support/test_support.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

// Anything that drives a terminal: C0 controls but tab and line feed, DEL and C1 controls.
bool hasRawControl(const QString &text) {
    static const QRegularExpression control(QStringLiteral("[\\x00-\\x08\\x0b-\\x1f\\x7f-\\x9f]"));
    return text.contains(control);
}

TEST(TerminalOutput, NamesWithEscapeSequencesArePrintedEscaped) {
    test::IsolatedHome home;
    const QString hostile = QStringLiteral("name\x1b]0;owned\x07\x1b[2J");
    const QString program = home.path() + u'/' + hostile;
    test::writeFile(program, "#!/bin/sh\n");
    const QString downloads = home.path() + QStringLiteral("/out\x1b[31m");
    ASSERT_EQ(test::runCli({QStringLiteral("settings"), QStringLiteral("set"),
                            QStringLiteral("analysis-binary"), program},
                           home)
                  .exitCode,
              0);
    ASSERT_EQ(test::runCli({QStringLiteral("settings"), QStringLiteral("set"),
                            QStringLiteral("downloads"), downloads},
                           home)
                  .exitCode,
              0);

    const QString missing = home.path() + QStringLiteral("/gone\x1b[2J.lmr");
    const struct {
        const char *name;
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {"settings", {QStringLiteral("settings")}, 0},
        {"header of a missing file", {QStringLiteral("header"), missing}, 2},
        {"download of a missing export", {QStringLiteral("download"), missing}, 2},
        {"verify of a missing export", {QStringLiteral("verify"), missing}, 2},
        {"analyze of a missing export", {QStringLiteral("analyze"), missing}, 2},
        {"remove of a missing export",
         {QStringLiteral("exports"), QStringLiteral("remove"), missing},
         1},
        {"unknown command", {QStringLiteral("\x1b[2Jnothing")}, 2},
        {"unknown setting",
         {QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("\x1b[2J"),
          QStringLiteral("x")},
         2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const test::CliResult result = test::runCli(c.arguments, home);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.stdErr.toStdString();
        EXPECT_FALSE(hasRawControl(result.stdOut)) << result.stdOut.toStdString();
        EXPECT_FALSE(hasRawControl(result.stdErr)) << result.stdErr.toStdString();
        EXPECT_TRUE((result.stdOut + result.stdErr).contains(QStringLiteral("\\x1b[")))
            << "the name is still there, escaped: "
            << (result.stdOut + result.stdErr).toStdString();
    }
    const test::CliResult settings = test::runCli({QStringLiteral("settings")}, home);
    EXPECT_TRUE(settings.stdOut.contains(QStringLiteral("analysis-binary: ") + home.path() +
                                         QStringLiteral("/name\\x1b]0;owned\\x07\\x1b[2J\n")))
        << settings.stdOut.toStdString();
}

// What a server sends: a device id, an error message, an error page; shown on stdout, in the
// reason on stderr and in the error log record on stderr.
TEST(TerminalOutput, ServerTextsArePrintedEscaped) {
    test::FaultyServers servers;
    test::IsolatedHome home;
    const QString env = home.path() + QStringLiteral("/qorvin.env");
    const struct {
        const char *mode;
        int exitCode;
        const char *expected;
    } cases[] = {
        {"device", 0,
         "device\\x1b]0;owned\\x07\\x1b[2J\tcpu\\x1b]0;owned\\x07\\x1b[2J\t"
         "Organization/\\x1b]0;owned\\x07\\x1b[2J\n"},
        {"error", 1, "bad\\x1b]0;owned\\x07\\x1b[2J"},
        {"status", 1, "broken\\x1b]0;owned\\x07\\x1b[2J"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        test::writeFile(env,
                        "BASEURL_GRAPHQL=" +
                            servers
                                .url(QStringLiteral("hostile"), u'/' + QString::fromLatin1(c.mode) +
                                                                    QStringLiteral("/graphql"))
                                .toEncoded() +
                            '\n');
        const test::CliResult result = test::runCli(
            {QStringLiteral("--env"), env, QStringLiteral("fhir"), QStringLiteral("devices")},
            home);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.stdErr.toStdString();
        EXPECT_FALSE(hasRawControl(result.stdOut)) << result.stdOut.toStdString();
        EXPECT_FALSE(hasRawControl(result.stdErr)) << result.stdErr.toStdString();
        EXPECT_TRUE((result.stdOut + result.stdErr).contains(QString::fromLatin1(c.expected)))
            << result.stdOut.toStdString() << result.stdErr.toStdString();
    }
}

} // namespace
} // namespace qorvin
