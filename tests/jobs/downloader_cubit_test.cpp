/*
 * Downloads an export folder into a folder output_<name> below the chosen downloads folder and
 * checks what arrives, what stays and how failures are told. The fixture sets the downloads folder
 * in the settings before each test, and a helper starts the job and blocks until it has ended. A
 * download merges into what an earlier one left and leaves the export alone. One test has a second
 * thread delete files during the download, to cover other jobs working in the same folder.
 */
#include "jobs/downloader_cubit.h"

#include "core/app_paths.h"
#include "jobs/job_wait.h"
#include "jobs/jobs_cubit.h"
#include "support/job_test_support.h"
#include "support/test_support.h"

#include <QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>

namespace qorvin {
namespace {

using test::entriesOf;
using test::readFile;
using test::writeFile;

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        context = test::installRegistry(dir.path() + "/settings.conf");
        exportDir = dir.path() + "/data/2024-06-01/P01";
        downloads = dir.path() + "/my downloads";
        // Waits until the setting is saved, so that the first download already uses it.
        QCoro::waitFor(context->settings().setDownloadsDirectoryPath(downloads));
    }
    JobState download(const QString &name = QStringLiteral("P01")) {
        DownloaderCubit *job = jobs.download(exportDir, name);
        // Runs an event loop until the job has ended, so the files can be checked as soon as this
        // returns.
        return QCoro::waitFor(waitForEnd(job));
    }

    // Declared first and so destroyed last, after the jobs that read and write below it.
    QTemporaryDir dir;
    QString exportDir;
    QString downloads;
    test::TestRootContext *context = nullptr;
    JobsCubit jobs;
};

TEST_F(DownloaderTest, CopiesEveryFileKeepingTheTreeButNotEmptyFolders) {
    writeFile(exportDir + "/a.lmr", "recording");
    writeFile(exportDir + "/results/report.pdf", "pdf");
    writeFile(exportDir + "/.4");
    writeFile(exportDir + "/Error_log.txt", "failed once");
    // An empty folder; it is missing from the target below but still there in the export.
    test::makeDir(exportDir + "/tmp");

    // The state carries the downloads folder itself, not the output_P01 folder made inside it.
    EXPECT_EQ(download(), JobState::completed(downloads));
    const QString target = downloads + "/output_P01";
    EXPECT_EQ(entriesOf(target), (QStringList{".4", "Error_log.txt", "a.lmr", "results"}));
    EXPECT_EQ(readFile(target + "/results/report.pdf"), "pdf");
    EXPECT_EQ(readFile(target + "/Error_log.txt"), "failed once");
    EXPECT_EQ(entriesOf(exportDir), (QStringList{".4", "Error_log.txt", "a.lmr", "results", "tmp"}))
        << "the export is only read";
}

TEST_F(DownloaderTest, SecondDownloadOverwritesAndKeepsFilesOnlyTheFirstHad) {
    writeFile(exportDir + "/a.lmr", "first");
    writeFile(exportDir + "/old.txt", "old");
    ASSERT_TRUE(download().isCompleted());
    // Gone from the export but kept in the target: the second download replaces files of the same
    // name and deletes none.
    QFile::remove(exportDir + "/old.txt");
    writeFile(exportDir + "/a.lmr", "second");
    ASSERT_TRUE(download().isCompleted());
    EXPECT_EQ(readFile(downloads + "/output_P01/a.lmr"), "second");
    EXPECT_EQ(readFile(downloads + "/output_P01/old.txt"), "old");
}

TEST_F(DownloaderTest, LinksInTheExportAreNotFollowed) {
    writeFile(dir.path() + "/outside/secret.txt", "secret");
    writeFile(exportDir + "/a.lmr", "recording");
    QFile::link(dir.path() + "/outside/secret.txt", exportDir + "/link.txt");
    // One link to a file and one to a folder: neither may appear in the target, not even as a
    // link, and the download still completes.
    QFile::link(dir.path() + "/outside", exportDir + "/linkdir");
    EXPECT_TRUE(download().isCompleted());
    EXPECT_EQ(entriesOf(downloads + "/output_P01"), QStringList{"a.lmr"});
}

// A job ending while the export is downloaded removes its marker and its error log. What went
// after the walk saw it was not there to copy, and the download still completes.
TEST_F(DownloaderTest, AJobEndingDuringTheDownloadDoesNotFailIt) {
    // Many files make the walk and the copy long enough for the removal to fall between them.
    for (int i = 0; i < 200; ++i)
        writeFile(exportDir + QStringLiteral("/r%1.lmr").arg(i), "rec");
    const QStringList bookkeeping{".2", ".4", "Error_log.txt"};
    // The removal comes a little later each round, so that some round meets it between the
    // walk and the copy.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        for (const QString &name : bookkeeping)
            writeFile(exportDir + u'/' + name);
        // The round is captured by value for the delay, which grows from 0 in the first round to
        // 250 * 19 = 4750 microseconds in the last.
        std::thread ending([&, round] {
            std::this_thread::sleep_for(std::chrono::microseconds(250 * round));
            for (const QString &name : bookkeeping)
                ::unlink(QFile::encodeName(exportDir + u'/' + name).constData());
        });
        const JobState end = download();
        // Joined before the assertion, which returns from the test when it fails; destroying a
        // thread that is still joinable would end the whole program.
        ending.join();
        ASSERT_TRUE(end.isCompleted()) << end.toString().toStdString();
    }
    EXPECT_EQ(readFile(downloads + "/output_P01/r199.lmr"), "rec");
}

TEST_F(DownloaderTest, FailuresLeaveWhatWasCopied) {
    writeFile(exportDir + "/a.lmr", "recording");
    struct Case {
        const char *label;
        QString downloadsFolder;
        QString exportPath;
        QString name;
        QString reason;
    };
    writeFile(dir.path() + "/a file", "not a folder");
    // The first two cases fail on the file system, the last two on the name alone. Joined to the
    // downloads folder, "../P01" would end up beside it, which is where the checks after the loop
    // look.
    const std::vector<Case> cases{
        {"downloads folder is a file", dir.path() + "/a file", exportDir, "P01", "Cannot create"},
        {"export missing", downloads, dir.path() + "/nothing", "P01", "Cannot read"},
        {"name leads out", downloads, exportDir, "../P01", "must not contain"},
        {"name is dot-dot", downloads, exportDir, "..", "must not be"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Set anew each round, as the first case points the setting at a file.
        QCoro::waitFor(context->settings().setDownloadsDirectoryPath(c.downloadsFolder));
        DownloaderCubit *job = jobs.download(c.exportPath, c.name);
        const JobState end = QCoro::waitFor(waitForEnd(job));
        ASSERT_TRUE(end.isFailed());
        EXPECT_TRUE(end.toString().contains(c.reason)) << end.toString().toStdString();
    }
    // The file in the way was not replaced by a folder.
    EXPECT_EQ(readFile(dir.path() + "/a file"), "not a folder");
    EXPECT_FALSE(QFile::exists(dir.path() + "/P01"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/output_P01"));
}

TEST_F(DownloaderTest, UnwritableTargetFileFailsAndKeepsWhatIsThere) {
    writeFile(exportDir + "/b/c.txt", "c");
    writeFile(downloads + "/output_P01/keep.txt", "from an earlier download");
    // A folder where a file must go makes the replace fail.
    test::makeDir(downloads + "/output_P01/b/c.txt/inside");
    const JobState end = download();
    ASSERT_TRUE(end.isFailed());
    // The failure names the file that could not be written.
    EXPECT_TRUE(end.toString().contains("c.txt")) << end.toString().toStdString();
    EXPECT_EQ(readFile(downloads + "/output_P01/keep.txt"), "from an earlier download");
    // Only the blocking folder is left, so the half-done copy was cleaned up after the failed
    // replace.
    EXPECT_EQ(entriesOf(downloads + "/output_P01/b"), QStringList{"c.txt"}) << "no temporary left";
}

TEST_F(DownloaderTest, SystemDownloadsFolderIsTheFallback) {
    // A new settings file in which no downloads folder has been chosen, unlike the one from SetUp.
    test::installRegistry(dir.path() + "/other.conf");
    writeFile(exportDir + "/a.lmr", "recording");
    EXPECT_EQ(download(), JobState::completed(AppPaths::systemDownloadsDir()));
    EXPECT_EQ(readFile(AppPaths::systemDownloadsDir() + "/output_P01/a.lmr"), "recording");
    // This folder lies outside the temporary one, so it has to be removed by hand; only the part
    // made here goes.
    QDir(AppPaths::systemDownloadsDir() + "/output_P01").removeRecursively();
}

TEST_F(DownloaderTest, WithoutContextItFails) {
    // Installs the registry without a context, so the job cannot learn the downloads folder and
    // must fail rather than use the fallback.
    test::installRegistry(dir.path() + "/settings.conf", false);
    writeFile(exportDir + "/a.lmr", "recording");
    EXPECT_EQ(download(), JobState::failed(QStringLiteral("Analysis failed - No context")));
}

} // namespace
} // namespace qorvin
