#include "core/process_runner.h"
#include "core/wait_for_task.h"

#include "support/test_support.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(ProcessRunner, ArgumentsReachTheChildUnchanged) {
    const QStringList arguments{QStringLiteral("two words"),
                                QStringLiteral("it's \"quoted\""),
                                QStringLiteral("line\nbreak"),
                                QStringLiteral("$HOME;|&*"),
                                QStringLiteral(""),
                                QStringLiteral("ünïcødé")};
    // printf repeats its format for each argument, so each arrives NUL-terminated.
    const ProcessResult result = waitForTask(
        runProcess(QStringLiteral("printf"), QStringList{QStringLiteral("%s\\0")} + arguments));
    ASSERT_TRUE(result.succeeded()) << result.stdErr.toStdString();
    QStringList received = result.stdOut.split(QChar(u'\0'));
    received.removeLast();
    EXPECT_EQ(received, arguments);
}

TEST(ProcessRunner, CollectsExitCodeAndBothStreams) {
    const ProcessResult result = waitForTask(runProcess(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("echo out; echo err >&2; echo more; exit 3")}));
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(result.succeeded());
    EXPECT_EQ(result.stdOut, QStringLiteral("out\nmore\n"));
    EXPECT_EQ(result.stdErr, QStringLiteral("err\n"));
}

TEST(ProcessRunner, ReportsAProgramThatCannotStart) {
    QTemporaryDir dir;
    const QString notExecutable = dir.filePath(QStringLiteral("tool"));
    test::writeFile(notExecutable, "#!/bin/sh\necho hi\n");
    for (const QString &program : {dir.filePath(QStringLiteral("missing")), notExecutable}) {
        const ProcessResult result = waitForTask(runProcess(program, {}));
        EXPECT_FALSE(result.started) << program.toStdString();
        EXPECT_FALSE(result.succeeded());
        EXPECT_FALSE(result.errorString.isEmpty());
    }
}

TEST(ProcessRunner, WorkingDirectoryAndLargeOutput) {
    QTemporaryDir dir;
    ProcessOptions options;
    options.workingDirectory = dir.path();
    // Several megabytes on both streams must neither block the child nor be cut.
    const ProcessResult result = waitForTask(runProcess(
        QStringLiteral("sh"),
        {QStringLiteral("-c"),
         QStringLiteral("pwd; head -c 3000000 /dev/zero | tr '\\0' e >&2; head -c 2000000 "
                        "/dev/zero | tr '\\0' o")},
        options));
    ASSERT_TRUE(result.succeeded());
    EXPECT_TRUE(result.stdOut.startsWith(QFileInfo(dir.path()).canonicalFilePath() + u'\n'));
    EXPECT_EQ(result.stdErr.size(), 3000000);
}

TEST(ProcessRunner, KeepsTheHeadAndTailOfEndlessOutput) {
    ProcessOptions options;
    options.keptBytesPerEnd = 1000;
    const ProcessResult result = waitForTask(runProcess(
        QStringLiteral("sh"),
        {QStringLiteral("-c"),
         QStringLiteral("echo start; head -c 5000000 /dev/zero | tr '\\0' m; echo; echo end")},
        options));
    ASSERT_TRUE(result.succeeded());
    EXPECT_TRUE(result.stdOut.startsWith(QStringLiteral("start\nmmm")));
    EXPECT_TRUE(result.stdOut.endsWith(QStringLiteral("mmm\nend\n")));
    EXPECT_TRUE(result.stdOut.contains(QStringLiteral("[... 4998011 bytes of output cut ...]")))
        << result.stdOut.mid(990, 60).toStdString();
    EXPECT_LT(result.stdOut.size(), 2100);
}

TEST(ProcessRunner, TheChildLeadsAProcessGroupOfItsOwn) {
    // Field 5 of /proc/PID/stat is the process group.
    const ProcessResult result = waitForTask(
        runProcess(QStringLiteral("sh"),
                   {QStringLiteral("-c"), QStringLiteral("echo $$; cut -d' ' -f5 /proc/$$/stat")}));
    ASSERT_TRUE(result.succeeded());
    const QStringList lines = result.stdOut.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], lines[1]);
}

// A program past its time limit is killed with the children it started; one that ends in
// time, or has no limit, runs as ever.
TEST(ProcessRunner, ATimeLimitEndsTheProgramAndItsChildren) {
    using namespace std::chrono_literals;
    struct Case {
        const char *what;
        std::chrono::milliseconds limit;
        QString script;
        bool timedOut;
        int exitCode;
    };
    const std::vector<Case> cases{
        {"no limit", 0ms, "exit 4", false, 4},
        {"ends in time", 30000ms, "echo $$; exit 0", false, 0},
        {"runs past its limit", 300ms, "sleep 60 & echo $!; wait", true, -1},
    };
    for (const Case &c : cases) {
        ProcessOptions options;
        options.timeLimit = c.limit;
        const ProcessResult result = waitForTask(
            runProcess(QStringLiteral("sh"), {QStringLiteral("-c"), c.script}, options));
        EXPECT_TRUE(result.started) << c.what;
        EXPECT_EQ(result.timedOut, c.timedOut) << c.what;
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what;
        if (!c.timedOut)
            continue;
        // The background child went with the group (gone, or a zombie waiting for init).
        const QString stat = QStringLiteral("/proc/%1/stat").arg(result.stdOut.trimmed());
        ASSERT_FALSE(result.stdOut.trimmed().isEmpty());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QByteArray fields = QFile::exists(stat) ? test::readFile(stat) : QByteArray();
                return fields.isEmpty() || fields.contains(") Z ");
            },
            5000))
            << c.what;
    }
}

QCoro::Task<> touchLater(QString path) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    QStringList arguments{path};
    co_await runProcess(QStringLiteral("touch"), arguments);
}

// A task that is started and dropped at once still runs to its end.
TEST(Coroutines, AnUnawaitedTaskRunsToItsEnd) {
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("done"));
    touchLater(marker);
    EXPECT_FALSE(QFileInfo::exists(marker));

    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(marker) && timer.elapsed() < 10000)
        waitForTask(QCoro::sleepFor(std::chrono::milliseconds(5)));
    EXPECT_TRUE(QFileInfo::exists(marker));
}

} // namespace
} // namespace qorvin
