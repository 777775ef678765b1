// Ctrl-C during a long command, in each face of its output: the real `qorvin` gets SIGINT while
// a slow analysis program runs, and must end the job as closing the app does, leave no progress
// line behind and exit 130.
#include "support/job_test_support.h"
#include "support/test_support.h"
#include "support/tools_on_path.h"
#include "test_paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace qorvin {
namespace {

using test::readFile;
using test::runCli;
using test::writeFile;

constexpr int kWaitMs = 60000;
constexpr auto kEraseLine = "\r\x1b[2K";

// A terminal for the child's standard output: the test reads what a person would see.
class PseudoTerminal {
public:
    PseudoTerminal() {
        winsize size{};
        size.ws_col = 120;
        size.ws_row = 40;
        if (::openpty(&master_, &slave_, name_, nullptr, &size) != 0)
            return;
        // No line discipline: the bytes arrive as the program wrote them (no \n to \r\n).
        termios mode{};
        ::tcgetattr(slave_, &mode);
        ::cfmakeraw(&mode);
        ::tcsetattr(slave_, TCSANOW, &mode);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal() {
        if (master_ >= 0)
            ::close(master_);
        if (slave_ >= 0)
            ::close(slave_);
    }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isOpen() const { return master_ >= 0; }
    QString path() const { return QString::fromLocal8Bit(name_); }
    // Everything written since the last call.
    QByteArray take() {
        QByteArray bytes;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(master_, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
        return bytes;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    char name_[128] = {};
};

enum class Face { pipe, terminal, json };

TEST(CtrlC, EndsTheJobAsClosingTheAppDoesClearsTheProgressLineAndExits130) {
    test::IsolatedHome home;
    const QString exportDir = home.dataRoot() + "/2024-01-02/P";
    const QString pidFile = home.path() + "/analysis.pid";
    // Notes its pid, then is `sleep` itself: it runs until it is stopped.
    const QString slow =
        test::writeScript(home.path(), "slow-analysis",
                          "echo $$ > " + test::shellQuoted(pidFile) + "\nexec sleep 120\n");
    const QString quick = test::writeScript(home.path(), "quick-analysis", "exit 0\n");
    const QString interrupted =
        QStringLiteral("Interrupted: the application was closed while the analysis ran.");

    const struct {
        const char *what;
        Face face;
    } cases[] = {{"piped", Face::pipe}, {"on a terminal", Face::terminal}, {"JSON", Face::json}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(exportDir + "/.4");
        QFile::remove(exportDir + "/Error_log.txt");
        QFile::remove(pidFile);
        writeFile(exportDir + "/a.lmr", "x");
        ASSERT_EQ(runCli({"settings", "set", "analysis-binary", slow}, home).exitCode, 0);

        PseudoTerminal terminal;
        QProcess qorvin;
        qorvin.setProcessEnvironment(home.environment());
        QStringList arguments{"analyze", exportDir};
        if (c.face == Face::json)
            arguments << "--json";
        if (c.face == Face::terminal) {
            ASSERT_TRUE(terminal.isOpen());
            qorvin.setStandardOutputFile(terminal.path());
        }
        qorvin.start(QStringLiteral(QORVIN_BIN_DIR "/qorvin"), arguments);
        QByteArray output;
        const auto read = [&] {
            output += c.face == Face::terminal ? terminal.take() : qorvin.readAllStandardOutput();
        };
        // The stage is shown and the analysis program runs: the job is under way.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                read();
                return output.contains("nalys") && !readFile(pidFile).trimmed().isEmpty();
            },
            kWaitMs))
            << output.toStdString();

        ::kill(static_cast<pid_t>(qorvin.processId()), SIGINT);
        ASSERT_TRUE(qorvin.waitForFinished(kWaitMs));
        read();
        const QString stdErr = QString::fromUtf8(qorvin.readAllStandardError());
        EXPECT_EQ(qorvin.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(qorvin.exitCode(), 130) << stdErr.toStdString();
        // Marked as "Close app" marks it; the history offers Retry for it.
        EXPECT_EQ(QString::fromUtf8(readFile(exportDir + "/Error_log.txt")), interrupted);
        EXPECT_EQ(runCli({"exports"}, home).stdOut,
                  "2024-01-02\tP\tInterrupted\t" + interrupted + "\n");

        switch (c.face) {
        case Face::pipe:
            EXPECT_FALSE(output.contains('\r')) << output.toStdString();
            EXPECT_FALSE(output.contains('\x1b')) << output.toStdString();
            EXPECT_TRUE(output.contains("Analysing: interrupted after")) << output.toStdString();
            break;
        case Face::terminal: {
            // After the progress line was last erased, only whole lines: nothing left drawn.
            const qsizetype erased = output.lastIndexOf(kEraseLine);
            ASSERT_GE(erased, 0) << "the progress line was never drawn: " << output.toStdString();
            const QByteArray after = output.mid(erased + qsizetype(strlen(kEraseLine)));
            EXPECT_FALSE(after.contains('\r')) << after.toStdString();
            EXPECT_FALSE(after.contains("\x1b[")) << after.toStdString();
            EXPECT_TRUE(output.endsWith('\n')) << output.toStdString();
            EXPECT_TRUE(after.contains("Analysing: interrupted after")) << after.toStdString();
            break;
        }
        case Face::json: {
            const QList<QByteArray> lines = output.trimmed().split('\n');
            const QJsonObject last = QJsonDocument::fromJson(lines.last()).object();
            EXPECT_EQ(last["event"].toString(), "error") << output.toStdString();
            EXPECT_EQ(last["code"].toInt(), 130);
            EXPECT_EQ(last["message"].toString(), interrupted);
            const QJsonObject stageEnd =
                QJsonDocument::fromJson(lines.value(lines.size() - 2)).object();
            EXPECT_EQ(stageEnd["event"].toString(), "stage");
            EXPECT_EQ(stageEnd["status"].toString(), "interrupted");
            break;
        }
        }

        // Retry runs the analysis again and finishes the export.
        ASSERT_EQ(runCli({"settings", "set", "analysis-binary", quick}, home).exitCode, 0);
        const test::CliResult retry = runCli({"analyze", exportDir}, home);
        EXPECT_EQ(retry.exitCode, 0) << retry.stdErr.toStdString();
        EXPECT_EQ(runCli({"exports"}, home).stdOut, "2024-01-02\tP\tCompleted\n");
    }
}

} // namespace
} // namespace qorvin
