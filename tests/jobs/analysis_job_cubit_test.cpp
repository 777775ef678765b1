/*
 * Runs the analysis job against small shell scripts put in place of the analysis program, then
 * checks the state it ends in and the files left in the export folder. A test picks a program
 * through the settings, starts the job and blocks until its end. The folder carries the
 * bookkeeping: .2 is there while the job runs, .4 and Error_log.txt remain after a failure, and a
 * success clears all three. The last test comes in from the other side and lets an extraction
 * start the analysis.
 */
#include "jobs/analysis_job_cubit.h"

#include "core/app_paths.h"
#include "jobs/extractor_cubit.h"
#include "jobs/job_wait.h"
#include "jobs/jobs_cubit.h"
#include "jobs/util/lmr_extractor_binary.h"
#include "support/job_test_support.h"
#include "support/test_support.h"

#include <QCoroTask>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using test::entriesOf;
using test::readFile;
using test::writeFile;

class AnalysisTest : public ::testing::Test {
protected:
    void SetUp() override {
        context = test::installRegistry(dir.path() + "/settings.conf");
        // The apostrophe, space and double quotes are deliberate: a path that went through a shell
        // unquoted would split or change, and the argument check below would fail.
        exportDir = dir.path() + "/data/2024-06-01/it's \"P 01\"";
        test::makeDir(exportDir);
        tools = dir.path() + "/tools";
        test::makeDir(tools);
    }
    void useProgram(const QString &path) {
        // Saving the setting is a coroutine, so it is waited for here; a job started next then
        // finds the new path.
        QCoro::waitFor(context->settings().setAnalysisBinaryPath(path));
    }
    JobState analyze() {
        AnalysisJobCubit *job = jobs.analyze({exportDir});
        // Runs an event loop until the job has ended, so callers may look at the folder straight
        // afterwards.
        return QCoro::waitFor(waitForEnd(job));
    }
    QString errorLog() const { return QString::fromUtf8(readFile(exportDir + "/Error_log.txt")); }

    // Declared first and so destroyed last: the jobs are gone before the folder they work in is
    // deleted.
    QTemporaryDir dir;
    QString exportDir;
    QString tools;
    test::TestRootContext *context = nullptr;
    JobsCubit jobs;
};

TEST_F(AnalysisTest, ProgramGetsTheExportAsOneArgumentAndSuccessClearsAnOldError) {
    // Leaves the traces of an earlier failure, both of which a successful run has to remove.
    writeFile(exportDir + "/.4");
    writeFile(exportDir + "/Error_log.txt", "old");
    // Records its arguments and whether the .2 marker was there while it ran.
    useProgram(test::writeScript(tools, "analyse", R"(
out="$1/args.txt"
printf '%s\n' "$#" "$1" > "$out"
[ -e "$1/.2" ] && echo marker >> "$out"
echo "report written"
)"));
    EXPECT_EQ(analyze(), JobState::completed());
    // One line each for the argument count, the whole path and the marker; a path split at its
    // space would give a count above 1.
    EXPECT_EQ(QString::fromUtf8(readFile(exportDir + "/args.txt")),
              "1\n" + exportDir + "\nmarker\n");
    EXPECT_EQ(entriesOf(exportDir), QStringList{"args.txt"});
}

TEST_F(AnalysisTest, NonZeroExitFailsWithItsStandardError) {
    useProgram(test::writeScript(tools, "analyse", "echo 'bad input' >&2\nexit 3\n"));
    // The script's standard error follows the heading unchanged, final newline included, and the
    // state carries the same text as the log file.
    EXPECT_EQ(analyze(), JobState::failed(QStringLiteral("Analysis failed\nbad input\n")));
    EXPECT_EQ(errorLog(), "Analysis failed\nbad input\n");
    EXPECT_EQ(entriesOf(exportDir), (QStringList{".4", "Error_log.txt"}));
}

TEST_F(AnalysisTest, StandardErrorIsKeptWholeUpToABoundThenHeadAndTail) {
    // The job logs the whole stream; keep it out of the test output.
    QLoggingCategory::setFilterRules(QStringLiteral("qorvin.app.debug=false"));
    struct Case {
        int megabytes;
        bool cut;
    };
    // The bound lies somewhere between the two sizes: 3,000,000 bytes must be kept whole,
    // 40,000,000 must be cut.
    for (const Case &c : {Case{3, false}, Case{40, true}}) {
        SCOPED_TRACE(c.megabytes);
        // Zero bytes turned into the letter e form one long line between "first" and "last". No
        // newline ends it, so "last" follows the final e directly.
        useProgram(test::writeScript(tools, "analyse",
                                     QByteArray("echo first >&2; head -c ") +
                                         QByteArray::number(c.megabytes * 1000000) +
                                         " /dev/zero | tr '\\0' e >&2\necho last >&2\nexit 1\n"));
        const JobState end = analyze();
        ASSERT_TRUE(end.isFailed());
        const QString log = errorLog();
        EXPECT_TRUE(log.startsWith("Analysis failed\nfirst\n"));
        EXPECT_TRUE(log.endsWith("last\n"));
        EXPECT_EQ(log.contains("bytes of output cut"), c.cut);
        if (c.cut) {
            // 9 << 20 is 9,437,184 characters, far below the 40,000,000 written.
            EXPECT_LT(log.size(), 9 << 20);
        } else {
            // The three fixed lines have 16 + 6 + 5 = 27 characters, so the log must hold exactly
            // 3,000,027.
            EXPECT_EQ(log.size(), QString("Analysis failed\nfirst\nlast\n").size() + 3000000);
        }
        EXPECT_FALSE(QFile::exists(exportDir + "/.2"));
    }
    // Filter rules hold for the whole process, so the one set above is dropped before other tests
    // run.
    QLoggingCategory::setFilterRules(QString());
}

TEST_F(AnalysisTest, ProgramsThatCannotStartFailNamingThePathAndWhy) {
    test::makeDir(tools + "/a directory");
    // Neither a script with an interpreter line nor a program the system can load. Its expected
    // reason is left empty, so only the text up to the path and colon is checked.
    writeFile(tools + "/garbage", QByteArray(64, '\x7f'));
    struct Case {
        QString program;
        QString reason;
    };
    for (const Case &c :
         {Case{tools + "/missing", "no such file"}, Case{tools + "/a directory", "it is a folder"},
          Case{tools + "/garbage", ""}}) {
        SCOPED_TRACE(c.program.toStdString());
        // Removed each round, so that the .4 found below comes from this failure and not from the
        // one before.
        QFile::remove(exportDir + "/.4");
        useProgram(c.program);
        const JobState end = analyze();
        ASSERT_TRUE(end.isFailed());
        EXPECT_TRUE(
            errorLog().startsWith("Analysis failed: cannot start " + c.program + ": " + c.reason))
            << errorLog().toStdString();
        EXPECT_EQ(entriesOf(exportDir), (QStringList{".4", "Error_log.txt"}));
    }
}

TEST_F(AnalysisTest, ProgramWithoutExecuteBitIsMadeExecutable) {
    const QString program = tools + "/analyse";
    writeFile(program, "#!/bin/sh\nexit 0\n");
    // Without the execute bit the system refuses to start the file, so a completed job shows that
    // the bit was dealt with.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner);
    useProgram(program);
    EXPECT_EQ(analyze(), JobState::completed());
}

TEST_F(AnalysisTest, WithoutAChosenProgramTheToolsFolderOneIsUsed) {
    EXPECT_EQ(getLmrExtractorBinaryPath(), AppPaths::toolsDir() + "/lmr_file_extractor_v020");
    EXPECT_FALSE(context->settings().state().analysisBinaryPath.has_value());
}

TEST_F(AnalysisTest, WithoutContextTheExportIsMarkedFailed) {
    test::installRegistry(dir.path() + "/settings.conf", false);
    // Made directly rather than through the jobs list, so the recorder is attached before run()
    // and would also catch a running state; none may appear.
    AnalysisJobCubit job;
    test::StateRecorder recorder(&job);
    const QStringList args{exportDir};
    QCoro::waitFor(job.run(args));
    EXPECT_EQ(recorder.states,
              QList<JobState>{JobState::failed(QStringLiteral("Analysis failed - No context"))});
    EXPECT_EQ(errorLog(), "Analysis failed - No context");
}

TEST_F(AnalysisTest, StatesAreRunningThenOneFinalState) {
    useProgram(test::writeScript(tools, "analyse", "exit 0\n"));
    AnalysisJobCubit *job = jobs.analyze({exportDir});
    // Listed already at work: its marker is taken before anything is awaited.
    EXPECT_EQ(job->state(), JobState::running(0));
    EXPECT_TRUE(QFile::exists(exportDir + "/.2"));
    // Attached after the start, so it sees only what follows running(0).
    test::StateRecorder recorder(job);
    QCoro::waitFor(waitForEnd(job));
    EXPECT_EQ(recorder.states, QList<JobState>{JobState::completed()});
}

// The analysis follows a successful extraction by itself, whoever started it and whether or
// not a screen is still watching; a failed extraction is not analysed.
TEST_F(AnalysisTest, AnExtractionIsFollowedByItsAnalysis) {
    useProgram(test::writeScript(tools, "analyse", "echo report > \"$1/report.txt\"\n"));
    // Counts afresh from the job list at each call, as the follow-up analysis is never handed to
    // the caller.
    const auto analyses = [&] {
        return std::count_if(jobs.state().begin(), jobs.state().end(), [](JobCubit *job) {
            return qobject_cast<AnalysisJobCubit *>(job) != nullptr;
        });
    };
    writeFile(dir.path() + "/in/a.lmr", "rec");
    ExtractorCubit *good = jobs.createExtractionJob();
    good->setFilePaths(QStringList{dir.path() + "/in/a.lmr"});
    const QString goodExport = dir.path() + "/data/2024-06-02/good";
    jobs.runExtractionThenAnalysis(good, goodExport);
    // The report is the last visible effect of the chain, so waiting for it covers the extraction
    // and the analysis together.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(goodExport + "/report.txt"); }, 10000));
    EXPECT_EQ(analyses(), 1);

    ExtractorCubit *bad = jobs.createExtractionJob();
    bad->setFilePaths(QStringList{dir.path() + "/in/missing.lmr"});
    const QString badExport = dir.path() + "/data/2024-06-02/bad";
    jobs.runExtractionThenAnalysis(bad, badExport);
    EXPECT_TRUE(QCoro::waitFor(waitForEnd(bad)).isFailed());
    // A wrongly started analysis would be listed only after the extraction ended; this gives it
    // time to show up.
    QTest::qWait(100);
    // Still 1, the analysis of the good extraction.
    EXPECT_EQ(analyses(), 1);
    EXPECT_FALSE(QFile::exists(badExport + "/report.txt"));
}

} // namespace
} // namespace qorvin
