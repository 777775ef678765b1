// The qorvin command when it is stopped, killed or handed special files: real child processes.
#include "support/job_test_support.h"
#include "support/lmr_fixture.h"
#include "support/test_support.h"
#include "support/tools_on_path.h"
#include "test_paths.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace qorvin {
namespace {

using test::readFile;
using test::runCli;
using test::writeFile;

// Gone, or only a zombie that nobody has reaped yet.
bool processIsGone(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName < 0 || line.mid(afterName + 2, 1) == "Z" || line.mid(afterName + 2, 1) == "X";
}

class StoppingTest : public ::testing::Test {
protected:
    void SetUp() override {
        exportDir = home.path() + "/export";
        test::makeDir(exportDir);
        writeFile(exportDir + "/a.lmr", "x");
        // The program notes its pid and then is `sleep` itself, so that pid is the one to end.
        const QString program = test::writeScript(
            home.path(), "slow-analysis",
            "echo $$ > " + test::shellQuoted(home.path() + "/analysis.pid") + "\nexec sleep 60\n");
        EXPECT_EQ(runCli({"settings", "set", "analysis-binary", program}, home).exitCode, 0);
    }

    // Starts `qorvin analyze` and waits until the analysis program runs; its pid.
    qint64 startAnalysis(QProcess &qorvin) {
        qorvin.setProcessEnvironment(home.environment());
        qorvin.start(QStringLiteral(QORVIN_BIN_DIR "/qorvin"), {"analyze", exportDir});
        const QString pidFile = home.path() + "/analysis.pid";
        EXPECT_TRUE(QTest::qWaitFor([&] { return readFile(pidFile).trimmed().size() > 0; }, 20000));
        return readFile(pidFile).trimmed().toLongLong();
    }

    test::IsolatedHome home;
    QString exportDir;
};

TEST_F(StoppingTest, TheAnalysisProgramEndsWithQorvinAndTheExportShowsTheInterruption) {
    const QString interrupted =
        QStringLiteral("Interrupted: the application was closed while the analysis ran.");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(signal);
        QFile::remove(exportDir + "/.4");
        QFile::remove(exportDir + "/Error_log.txt");
        QFile::remove(home.path() + "/analysis.pid");
        QProcess qorvin;
        const qint64 program = startAnalysis(qorvin);
        ASSERT_GT(program, 0);
        ::kill(static_cast<pid_t>(qorvin.processId()), signal);
        ASSERT_TRUE(qorvin.waitForFinished(20000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return processIsGone(program); }, 5000))
            << "the analysis program outlived qorvin";
        if (signal != SIGKILL) {
            EXPECT_EQ(qorvin.exitCode(), 128 + signal);
            EXPECT_EQ(QString::fromUtf8(readFile(exportDir + "/Error_log.txt")), interrupted);
            EXPECT_FALSE(QFile::exists(exportDir + "/.2"));
        } else {
            // Nobody holds the marker any more: the history shows the export as interrupted.
            EXPECT_TRUE(QFile::exists(exportDir + "/.2"));
            const QString date = "2024-01-02";
            test::makeDir(home.dataRoot() + "/" + date);
            ASSERT_TRUE(QFile::rename(exportDir, home.dataRoot() + "/" + date + "/export"));
            const test::CliResult listing = runCli({"exports"}, home);
            EXPECT_EQ(listing.stdOut, date + "\texport\tInterrupted\t" + interrupted + "\n");
            ASSERT_TRUE(QFile::rename(home.dataRoot() + "/" + date + "/export", exportDir));
            // A retry runs again and takes the abandoned marker over.
            QFile::remove(home.path() + "/analysis.pid");
            QProcess retry;
            startAnalysis(retry);
            EXPECT_TRUE(QFile::exists(exportDir + "/.2"));
            ::kill(static_cast<pid_t>(retry.processId()), SIGTERM);
            ASSERT_TRUE(retry.waitForFinished(20000));
        }
    }
}

TEST(SpecialFiles, AFifoNeverHangsACommand) {
    test::IsolatedHome home;
    const QString fifo = home.path() + "/fifo.lmr";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString exportDir = home.dataRoot() + "/2024-01-02/P";
    writeFile(exportDir + "/.4");
    ASSERT_EQ(::mkfifo(QFile::encodeName(exportDir + "/Error_log.txt").constData(), 0600), 0);

    const test::CliResult header = runCli({"header", fifo}, home);
    EXPECT_EQ(header.exitCode, 1);
    EXPECT_TRUE(header.stdErr.contains("not a regular file")) << header.stdErr.toStdString();
    const test::CliResult exports = runCli({"exports"}, home);
    EXPECT_EQ(exports.exitCode, 0);
    EXPECT_EQ(exports.stdOut, "2024-01-02\tP\tFailed\n");
}

TEST(CommandLine, EveryCommandPrintsItsOwnHelpWithItsOptions) {
    test::IsolatedHome home;
    struct Case {
        const char *command;
        QStringList options;
    };
    for (const Case &c :
         {Case{"analyze", {"EXPORT_DIR"}}, Case{"cards", {"--json", "--import <NAME>"}},
          Case{"download", {"EXPORT_DIR"}}, Case{"exports", {"--json"}}, Case{"header", {"--json"}},
          Case{"import", {"--dir <DIR>", "--zip <FILE>", "--no-analysis"}},
          Case{"paths", {"--json"}}, Case{"settings", {"--json", "unset"}}}) {
        SCOPED_TRACE(c.command);
        const test::CliResult help = runCli({c.command, "--help"}, home);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.stdOut.startsWith(QStringLiteral("usage: qorvin ") + c.command))
            << help.stdOut.toStdString();
        for (const QString &option : c.options)
            EXPECT_TRUE(help.stdOut.contains(option)) << help.stdOut.toStdString();
    }
}

TEST(CommandLine, UsageErrorsCreateNothing) {
    test::IsolatedHome home;
    writeFile(home.path() + "/drop.zip", "z");
    for (const QStringList &arguments :
         {QStringList{"import", "--zip", home.path() + "/drop.zip"}, QStringList{"paths", "x"},
          QStringList{"cards", "--bogus"}, QStringList{"settings", "unset"},
          QStringList{"settings", "unset", "language"}, QStringList{"download", "--json", "x"}}) {
        const test::CliResult result = runCli(arguments, home);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(' ').toStdString();
        // With --json the refusal comes as the error event on standard output, with its code.
        if (arguments.contains("--json"))
            EXPECT_TRUE(result.stdOut.contains("\"code\":2")) << result.stdOut.toStdString();
        else
            EXPECT_TRUE(result.stdErr.contains("usage:")) << result.stdErr.toStdString();
    }
    EXPECT_FALSE(QFile::exists(home.dataRoot()));
}

TEST(CommandLine, TheAnalysisProgramSettingRefusesWhatCannotRunAndCanBeUnset) {
    test::IsolatedHome home;
    test::makeDir(home.path() + "/folder");
    const QString program = test::writeScript(home.path(), "tool", "exit 0\n");
    for (const QString &bad : {home.path() + "/missing", home.path() + "/folder"}) {
        const test::CliResult refused = runCli({"settings", "set", "analysis-binary", bad}, home);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.stdErr.contains(bad)) << refused.stdErr.toStdString();
    }
    ASSERT_EQ(runCli({"settings", "set", "analysis-binary", program}, home).exitCode, 0);
    EXPECT_TRUE(runCli({"settings"}, home).stdOut.contains("analysis-binary: " + program));
    ASSERT_EQ(runCli({"settings", "unset", "analysis-binary"}, home).exitCode, 0);
    EXPECT_TRUE(runCli({"settings"}, home).stdOut.contains("analysis-binary: \n"));
}

TEST(CommandLine, ADirImportNeverLosesARecordingOfTheSameName) {
    test::IsolatedHome home;
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QByteArray first = test::lmrFile({"LMR1", 3, 0, 1, 0}, "card one");
    const QByteArray second = test::lmrFile({"LMR1", 3, 0, 2, 0}, "card two");
    writeFile(home.path() + "/card1/REC0001.lmr", first);
    writeFile(home.path() + "/card2/REC0001.lmr", second);
    writeFile(home.path() + "/card2/.b.lmr", "hidden");

    EXPECT_EQ(
        runCli({"import", "P", "--dir", home.path() + "/card1", "--no-analysis"}, home).exitCode,
        0);
    const test::CliResult clash =
        runCli({"import", "P", "--dir", home.path() + "/card2", "--no-analysis"}, home);
    EXPECT_EQ(clash.exitCode, 1);
    EXPECT_EQ(readFile(home.dataRoot() + "/" + today + "/P/REC0001.lmr"), first);
    EXPECT_EQ(readFile(home.path() + "/card2/REC0001.lmr"), second);
    EXPECT_EQ(readFile(home.path() + "/card2/.b.lmr"), "hidden");
}

} // namespace
} // namespace qorvin
