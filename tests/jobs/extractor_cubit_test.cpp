#include "jobs/extractor_cubit.h"

#include "files/marker_lock.h"
#include "jobs/job_wait.h"
#include "jobs/jobs_cubit.h"
#include "support/job_test_support.h"
#include "support/lmr_fixture.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace qorvin {
namespace {

using test::entriesOf;
using test::readFile;
using test::writeFile;
using test::ZipEntry;

const QByteArray kRecording = test::lmrFile({"LMR1", 3, 0, 42, 0}, "payload");

class ExtractorTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::installRegistry(dir.path() + "/settings.conf");
        exportDir = dir.path() + "/data/2024-06-01/P 01";
    }

    // Runs the job through the job list and waits for its end.
    JobState runJob(ExtractorCubit *job) {
        jobs.runExtractionJob(job, exportDir);
        return QCoro::waitFor(waitForEnd(job));
    }
    JobState extractArchive(const std::vector<ZipEntry> &entries) {
        const QString archive = dir.path() + "/drop.zip";
        test::writeZip(archive, entries);
        ExtractorCubit *job = jobs.createExtractionJob();
        job->setArchivePath(archive);
        return runJob(job);
    }
    QString error() const { return QString::fromUtf8(readFile(exportDir + "/Error_log.txt")); }

    QTemporaryDir dir;
    QString exportDir;
    JobsCubit jobs;
};

TEST_F(ExtractorTest, ArchiveYieldsOnlyItsTopLevelEntries) {
    const JobState end = extractArchive({
        {"a.lmr", kRecording, true},
        {"sub/", {}},
        {"sub/b.lmr", kRecording},
        {"__MACOSX/._a.lmr", "fork"},
        {"notes.txt", "hello", true},
    });
    EXPECT_EQ(end, JobState::completed());
    EXPECT_EQ(entriesOf(exportDir), (QStringList{".qorvin-manifest.json", "a.lmr", "notes.txt"}));
    EXPECT_EQ(readFile(exportDir + "/a.lmr"), kRecording);
    EXPECT_EQ(readFile(exportDir + "/notes.txt"), "hello");
}

TEST_F(ExtractorTest, ArchiveWithRecordingsOnlyInFoldersFails) {
    const JobState end = extractArchive({{"folder/x.lmr", kRecording}, {"readme.txt", "r"}});
    EXPECT_EQ(end, JobState::failed(QStringLiteral("Exception: No .lmr files found")));
    EXPECT_EQ(entriesOf(exportDir), (QStringList{".4", "Error_log.txt", "readme.txt"}));
    EXPECT_EQ(error(), "Exception: No .lmr files found");
}

TEST_F(ExtractorTest, EntryNamesThatWouldLeaveTheExportAreSkipped) {
    const JobState end = extractArchive({
        {"../escape.lmr", "x"},
        {"/absolute.lmr", "x"},
        {"..\\back.lmr", "x"},
        {"dir\\inner.lmr", "x"},
        {".", "x"},
        {"..", "x"},
        {"good.lmr", kRecording},
    });
    EXPECT_EQ(end, JobState::completed());
    EXPECT_EQ(entriesOf(exportDir), (QStringList{".qorvin-manifest.json", "good.lmr"}));
    EXPECT_EQ(entriesOf(dir.path() + "/data/2024-06-01"), QStringList{"P 01"});
    EXPECT_FALSE(QFile::exists("/absolute.lmr"));
}

TEST_F(ExtractorTest, NamesHoldingNulStayInsideTheExport) {
    // libzip refuses to store a NUL, so the name is patched into the written archive. The
    // reader hands it back with the NUL turned into a space: never cut short, never a path.
    const QString archive = dir.path() + "/nul.zip";
    test::writeZip(archive, {{"evil#.lmr", kRecording}, {"../x#", "x"}, {"good.lmr", kRecording}});
    QByteArray bytes = readFile(archive);
    bytes.replace("evil#.lmr", QByteArray("evil\0.lmr", 9));
    bytes.replace("../x#", QByteArray("..\0/x", 5));
    writeFile(archive, bytes);

    ExtractorCubit *job = jobs.createExtractionJob();
    job->setArchivePath(archive);
    EXPECT_EQ(runJob(job), JobState::completed());
    EXPECT_EQ(entriesOf(exportDir),
              (QStringList{".qorvin-manifest.json", "evil .lmr", "good.lmr"}));
    EXPECT_EQ(entriesOf(dir.path() + "/data/2024-06-01"), QStringList{"P 01"});
}

TEST_F(ExtractorTest, SymbolicLinkEntriesAreNotWritten) {
    const JobState end =
        extractArchive({{"link.lmr", "/etc/passwd", false, true}, {"a.lmr", kRecording}});
    EXPECT_EQ(end, JobState::completed());
    EXPECT_EQ(entriesOf(exportDir), (QStringList{".qorvin-manifest.json", "a.lmr"}));
}

TEST_F(ExtractorTest, UnreadableArchivesFailAndKeepWhatArrived) {
    const QString archive = dir.path() + "/bad.zip";
    test::writeZip(archive, {{"a.lmr", kRecording}, {"b.lmr", QByteArray(4096, 'b'), true}});
    const QByteArray good = readFile(archive);
    QByteArray corrupt = good;
    // Damage b.lmr's compressed data: its CRC check fails while a.lmr is intact.
    const qsizetype at = corrupt.indexOf("b.lmr") + 5 + 8;
    for (qsizetype i = at; i < at + 8; ++i)
        corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);

    struct Case {
        const char *label;
        QByteArray bytes;
        QStringList expectedEntries;
    };
    const std::vector<Case> cases{
        {"not a zip", "this is plain text, not an archive", {".4", "Error_log.txt"}},
        {"truncated", good.left(good.size() / 2), {".4", "Error_log.txt"}},
        {"empty", {}, {".4", "Error_log.txt"}},
        {"corrupt entry", corrupt, {".4", "Error_log.txt", "a.lmr"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QDir(exportDir).removeRecursively();
        writeFile(archive, c.bytes);
        ExtractorCubit *job = jobs.createExtractionJob();
        job->setArchivePath(archive);
        const JobState end = runJob(job);
        ASSERT_TRUE(end.isFailed());
        EXPECT_TRUE(error().startsWith("Cannot read archive")) << error().toStdString();
        EXPECT_EQ(entriesOf(exportDir), c.expectedEntries);
    }
}

TEST_F(ExtractorTest, FailedEntryLeavesAnEarlierFileOfTheSameNameIntact) {
    writeFile(exportDir + "/b.lmr", "previous recording");
    const QString archive = dir.path() + "/bad.zip";
    test::writeZip(archive, {{"b.lmr", QByteArray(4096, 'b'), true}});
    QByteArray corrupt = readFile(archive);
    const qsizetype at = corrupt.indexOf("b.lmr") + 5 + 8;
    for (qsizetype i = at; i < at + 8; ++i)
        corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    writeFile(archive, corrupt);

    ExtractorCubit *job = jobs.createExtractionJob();
    job->setArchivePath(archive);
    EXPECT_TRUE(runJob(job).isFailed());
    EXPECT_EQ(readFile(exportDir + "/b.lmr"), "previous recording");
    // Refused as a different file of the same name before anything was written: the export
    // is left as it was, with no error of this import's.
    EXPECT_EQ(job->refusedNames(), QStringList{"b.lmr"});
    EXPECT_EQ(entriesOf(exportDir), QStringList{"b.lmr"});
}

TEST_F(ExtractorTest, DroppedFilesAreCopiedUnchangedAndTheLastOfANameWins) {
    writeFile(dir.path() + "/in/x.lmr", kRecording);
    writeFile(dir.path() + "/in/y.zip", "not unpacked");
    writeFile(dir.path() + "/one/same.lmr", "first");
    writeFile(dir.path() + "/two/same.lmr", "second");
    ExtractorCubit *job = jobs.createExtractionJob();
    const QStringList paths{dir.path() + "/in/x.lmr", dir.path() + "/in/y.zip",
                            dir.path() + "/one/same.lmr", dir.path() + "/two/same.lmr"};
    job->setFilePaths(paths);
    EXPECT_EQ(job->getFiles().size(), 4);
    EXPECT_EQ(job->getFiles()[1], (FileReference{paths[1], "y.zip"}));

    EXPECT_EQ(runJob(job), JobState::completed());
    EXPECT_EQ(entriesOf(exportDir),
              (QStringList{".qorvin-manifest.json", "same.lmr", "x.lmr", "y.zip"}));
    EXPECT_EQ(readFile(exportDir + "/x.lmr"), kRecording);
    EXPECT_EQ(readFile(exportDir + "/y.zip"), "not unpacked");
    EXPECT_EQ(readFile(exportDir + "/same.lmr"), "second");
    EXPECT_TRUE(QFile::exists(paths[0])) << "dropped files are copied, not moved";
}

TEST_F(ExtractorTest, DroppedDirectoriesAndMissingFilesFailAfterEarlierCopies) {
    writeFile(dir.path() + "/in/x.lmr", kRecording);
    test::makeDir(dir.path() + "/in/folder.lmr");
    struct Case {
        QString bad;
        QString reason;
    };
    for (const Case &c : {Case{dir.path() + "/in/folder.lmr", "it is a directory"},
                          Case{dir.path() + "/in/missing.lmr", "No such file or directory"}}) {
        QDir(exportDir).removeRecursively();
        ExtractorCubit *job = jobs.createExtractionJob();
        job->setFilePaths(QStringList{dir.path() + "/in/x.lmr", c.bad});
        EXPECT_TRUE(runJob(job).isFailed());
        EXPECT_TRUE(error().contains(c.reason)) << error().toStdString();
        EXPECT_TRUE(error().contains(c.bad)) << error().toStdString();
        EXPECT_EQ(entriesOf(exportDir), (QStringList{".4", "Error_log.txt", "x.lmr"}));
    }
}

TEST_F(ExtractorTest, StagingDirectoryIsMovedIn) {
    const QString staging = dir.path() + "/qorvinFiles/vol/uuid";
    writeFile(staging + "/1.lmr", kRecording);
    writeFile(staging + "/2.lmr", kRecording);
    ExtractorCubit *job = jobs.createExtractionJob();
    job->setSourceDirectory(staging);
    EXPECT_EQ(job->getFiles().size(), 2);
    EXPECT_EQ(runJob(job), JobState::completed());
    EXPECT_EQ(entriesOf(exportDir), (QStringList{".qorvin-manifest.json", "1.lmr", "2.lmr"}));
    EXPECT_FALSE(QFile::exists(staging));
}

TEST_F(ExtractorTest, StagingDirectoryThatCannotBeMovedFails) {
    ExtractorCubit *job = jobs.createExtractionJob();
    job->setSourceDirectory(dir.path() + "/qorvinFiles/gone");
    EXPECT_TRUE(runJob(job).isFailed());
    EXPECT_TRUE(error().startsWith("Exception: Directory rename failed: "))
        << error().toStdString();
    EXPECT_TRUE(error().contains(dir.path() + "/qorvinFiles/gone")) << error().toStdString();
    EXPECT_FALSE(QFile::exists(exportDir + "/.1"));
}

TEST_F(ExtractorTest, ExportDirectoryThatCannotBeCreatedFails) {
    writeFile(dir.path() + "/blocker", "a file where the date directory should be");
    exportDir = dir.path() + "/blocker/P01";
    writeFile(dir.path() + "/in/x.lmr", kRecording);
    ExtractorCubit *job = jobs.createExtractionJob();
    job->setFilePaths(QStringList{dir.path() + "/in/x.lmr"});
    const JobState end = runJob(job);
    ASSERT_TRUE(end.isFailed());
    EXPECT_TRUE(end.toString().contains("Cannot create")) << end.toString().toStdString();
    EXPECT_EQ(readFile(dir.path() + "/blocker"), "a file where the date directory should be");
}

TEST_F(ExtractorTest, SuccessClearsAnEarlierFailureAndStatesComeInOrder) {
    writeFile(exportDir + "/.4");
    writeFile(exportDir + "/Error_log.txt", "old failure");
    writeFile(dir.path() + "/in/x.lmr", kRecording);
    ExtractorCubit *job = jobs.createExtractionJob();
    job->setFilePaths(QStringList{dir.path() + "/in/x.lmr"});
    test::StateRecorder recorder(job);
    EXPECT_EQ(runJob(job), JobState::completed());
    EXPECT_EQ(recorder.states, (QList<JobState>{JobState::running(0), JobState::completed()}));
    EXPECT_EQ(entriesOf(exportDir), (QStringList{".qorvin-manifest.json", "x.lmr"}));
}

TEST_F(ExtractorTest, MarkerIsPresentWhileTheWorkerRuns) {
    writeFile(dir.path() + "/in/x.lmr", kRecording);
    ExtractorCubit *job = jobs.createExtractionJob();
    job->setFilePaths(QStringList{dir.path() + "/in/x.lmr"});
    jobs.runExtractionJob(job, exportDir);
    // run() has reached its worker: initialize ran synchronously.
    EXPECT_EQ(job->state(), JobState::running(0));
    EXPECT_TRUE(QFile::exists(exportDir + "/.1"));
    QCoro::waitFor(waitForEnd(job));
    EXPECT_FALSE(QFile::exists(exportDir + "/.1"));
}

TEST_F(ExtractorTest, JobDeletedWhileItsWorkerRunsStillFinishesTheExport) {
    writeFile(dir.path() + "/in/x.lmr", QByteArray(8 << 20, 'x'));
    ExtractorCubit *job = jobs.createExtractionJob();
    job->setFilePaths(QStringList{dir.path() + "/in/x.lmr"});
    jobs.runExtractionJob(job, exportDir);
    delete job;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(exportDir + "/.1"); }, 10000));
    EXPECT_EQ(readFile(exportDir + "/x.lmr").size(), 8 << 20);
    EXPECT_FALSE(QFile::exists(exportDir + "/.4"));
}

TEST_F(ExtractorTest, JobListGrowsOnlyWhenAJobRuns) {
    int publications = 0;
    QObject::connect(&jobs, &StateHolderBase::changed, [&] { ++publications; });
    writeFile(dir.path() + "/in/x.lmr", kRecording);
    ExtractorCubit *job = jobs.createExtractionJob();
    job->setFilePaths(QStringList{dir.path() + "/in/x.lmr"});
    EXPECT_TRUE(jobs.state().isEmpty());
    EXPECT_EQ(job->getFiles().size(), 1);

    runJob(job);
    EXPECT_EQ(publications, 1);
    runJob(job);
    EXPECT_EQ(publications, 2);
    EXPECT_EQ(jobs.state(), (JobList{job, job}));
}

TEST_F(ExtractorTest, ArchiveNamesWithoutTheUtf8FlagAreReadAsCp437) {
    // Made on Windows: 0xFF and 0xFE are two different CP437 characters, not invalid UTF-8.
    const JobState end = extractArchive({{"\xff"
                                          "A.lmr",
                                          "first"},
                                         {"\xfe"
                                          "A.lmr",
                                          "second"},
                                         {"caf\xc3\xa9.lmr", kRecording}});
    EXPECT_EQ(end, JobState::completed());
    EXPECT_EQ(entriesOf(exportDir), (QStringList{QStringLiteral(".qorvin-manifest.json"),
                                                 QString::fromUtf8("caf\xc3\xa9.lmr"),
                                                 QString::fromUtf8("\xc2\xa0"
                                                                   "A.lmr"),
                                                 QString::fromUtf8("\xe2\x96\xa0"
                                                                   "A.lmr")}));
    EXPECT_EQ(readFile(exportDir + QString::fromUtf8("/\xc2\xa0"
                                                     "A.lmr")),
              "first");
    EXPECT_EQ(readFile(exportDir + QString::fromUtf8("/\xe2\x96\xa0"
                                                     "A.lmr")),
              "second");
}

TEST_F(ExtractorTest, ArchiveEntriesLandingOnOneNameFailNamingBoth) {
    // "é" in UTF-8 and in CP437 (0x82) decode to the same name. libzip will not write both, so
    // the second name is patched into the written archive.
    const QString archive = dir.path() + "/drop.zip";
    test::writeZip(archive, {{"\xc3\xa9.lmr", "utf-8"}, {"a.lmr", kRecording}, {"X.lmr", "cp437"}});
    QByteArray bytes = readFile(archive);
    bytes.replace("X.lmr", "\x82.lmr");
    writeFile(archive, bytes);
    ExtractorCubit *job = jobs.createExtractionJob();
    job->setArchivePath(archive);
    ASSERT_TRUE(runJob(job).isFailed());
    EXPECT_TRUE(error().contains("\\xc3\\xa9.lmr") && error().contains("\\x82.lmr"))
        << error().toStdString();
    EXPECT_EQ(entriesOf(exportDir), (QStringList{".4", "Error_log.txt"}));
}

TEST_F(ExtractorTest, HiddenTopLevelEntriesAreNotUnpacked) {
    // Look-alikes of the export's own markers would pin its status.
    const JobState end = extractArchive({{"._scan.4", "x"},
                                         {".2", ""},
                                         {"._notes.3", "x"},
                                         {".1", ""},
                                         {".hidden.lmr", "x"},
                                         {"a.lmr", kRecording}});
    EXPECT_EQ(end, JobState::completed());
    EXPECT_EQ(entriesOf(exportDir), (QStringList{".qorvin-manifest.json", "a.lmr"}));
}

TEST_F(ExtractorTest, ARecordingInTheExportIsNeverReplacedByADifferentOne) {
    const QString staging = dir.path() + "/staging";
    const QString zip = dir.path() + "/drop.zip";
    struct Case {
        const char *label;
        std::function<void(ExtractorCubit *, const QByteArray &)> prepare;
        // Where the incoming recording must still be after a refusal.
        QString keptAt;
    };
    const std::vector<Case> cases{
        {"staging folder",
         [&](ExtractorCubit *job, const QByteArray &content) {
             writeFile(staging + "/REC0001.lmr", content);
             job->setSourceDirectory(staging);
         },
         staging + "/REC0001.lmr"},
        {"dropped file",
         [&](ExtractorCubit *job, const QByteArray &content) {
             writeFile(dir.path() + "/in/REC0001.lmr", content);
             job->setFilePaths(QStringList{dir.path() + "/in/REC0001.lmr"});
         },
         dir.path() + "/in/REC0001.lmr"},
        {"archive",
         [&](ExtractorCubit *job, const QByteArray &content) {
             test::writeZip(zip, {{"REC0001.lmr", content, true}});
             job->setArchivePath(zip);
         },
         QString()},
    };
    // The export the refused import aimed at: finished earlier, or in error from an earlier run.
    // Either way it is left exactly as it was; only the new job fails.
    const std::vector<std::pair<const char *, QStringList>> earlier{
        {"completed", {}},
        {"in error", {".4", "Error_log.txt"}},
    };
    for (const Case &c : cases) {
        for (const auto &[state, markers] : earlier) {
            SCOPED_TRACE(std::string(c.label) + ", export " + state);
            QDir(exportDir).removeRecursively();
            QDir(staging).removeRecursively();
            writeFile(exportDir + "/REC0001.lmr", kRecording);
            writeFile(exportDir + "/notes.txt", "n");
            for (const QString &marker : markers)
                writeFile(exportDir + "/" + marker, "earlier failure");
            const QStringList before = entriesOf(exportDir);

            ExtractorCubit *clash = jobs.createExtractionJob();
            c.prepare(clash, kRecording + "other card");
            const JobState refused = runJob(clash);
            ASSERT_TRUE(refused.isFailed());
            EXPECT_TRUE(refused.toString().contains("REC0001.lmr"))
                << refused.toString().toStdString();
            EXPECT_EQ(clash->refusedNames(), QStringList{"REC0001.lmr"});
            EXPECT_EQ(entriesOf(exportDir), before);
            if (!markers.isEmpty()) {
                EXPECT_EQ(error(), "earlier failure");
            }
            EXPECT_EQ(readFile(exportDir + "/REC0001.lmr"), kRecording);
            if (!c.keptAt.isEmpty()) {
                EXPECT_EQ(readFile(c.keptAt), kRecording + "other card");
            }

            // The same recording again (a retry) is fine.
            ExtractorCubit *same = jobs.createExtractionJob();
            c.prepare(same, kRecording);
            EXPECT_EQ(runJob(same), JobState::completed());
            EXPECT_TRUE(same->refusedNames().isEmpty());
            EXPECT_EQ(readFile(exportDir + "/REC0001.lmr"), kRecording);
        }
    }
}

TEST_F(ExtractorTest, ASecondImportIntoARunningExportIsRefusedAndTouchesNothing) {
    const MarkerLock running = MarkerLock::acquire(exportDir, ".1", MarkerLock::Mode::exclusive);
    ASSERT_TRUE(running.isHeld());
    writeFile(dir.path() + "/in/x.lmr", kRecording);
    ExtractorCubit *job = jobs.createExtractionJob();
    job->setFilePaths(QStringList{dir.path() + "/in/x.lmr"});
    const JobState end = runJob(job);
    ASSERT_TRUE(end.isFailed());
    EXPECT_TRUE(end.toString().contains("is running")) << end.toString().toStdString();
    EXPECT_EQ(entriesOf(exportDir), QStringList{".1"});
}

TEST_F(ExtractorTest, ARerunRemovesWhatAnInterruptedRunLeft) {
    writeFile(exportDir + "/.2");
    writeFile(exportDir + "/.x.lmr.part-4194999-3", QByteArray(1000, 'p'));
    writeFile(exportDir + "/.y.lmr.part-" + QString::number(QCoreApplication::applicationPid()) +
                  "-9",
              "p");
    writeFile(dir.path() + "/in/x.lmr", kRecording);
    ExtractorCubit *job = jobs.createExtractionJob();
    job->setFilePaths(QStringList{dir.path() + "/in/x.lmr"});
    EXPECT_EQ(runJob(job), JobState::completed());
    EXPECT_EQ(entriesOf(exportDir), (QStringList{".qorvin-manifest.json", "x.lmr"}));
}

TEST_F(ExtractorTest, NoRecordingsSaysWhenOnlyTheCaseOfTheExtensionDiffers) {
    writeFile(dir.path() + "/in/REC0001.LMR", kRecording);
    ExtractorCubit *job = jobs.createExtractionJob();
    job->setFilePaths(QStringList{dir.path() + "/in/REC0001.LMR"});
    ASSERT_TRUE(runJob(job).isFailed());
    EXPECT_TRUE(error().startsWith("Exception: No .lmr files found")) << error().toStdString();
    EXPECT_TRUE(error().contains("REC0001.LMR")) << error().toStdString();
}

TEST_F(ExtractorTest, DamagedEntriesAreNamed) {
    test::writeZip(dir.path() + "/bad.zip",
                   {{"good.lmr", kRecording}, {"b.lmr", QByteArray(4096, 'b'), true}});
    QByteArray corrupt = readFile(dir.path() + "/bad.zip");
    const qsizetype at = corrupt.indexOf("b.lmr") + 5 + 8;
    for (qsizetype i = at; i < at + 8; ++i)
        corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    writeFile(dir.path() + "/bad.zip", corrupt);
    ExtractorCubit *job = jobs.createExtractionJob();
    job->setArchivePath(dir.path() + "/bad.zip");
    ASSERT_TRUE(runJob(job).isFailed());
    EXPECT_TRUE(error().contains("entry b.lmr")) << error().toStdString();
}

TEST(ExtractorFiles, NoInputListsNothing) {
    ExtractorCubit job;
    EXPECT_TRUE(job.getFiles().isEmpty());
}

} // namespace
} // namespace qorvin
