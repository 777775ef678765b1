#include "files/sha256.h"
#include "jobs/downloader_cubit.h"
#include "jobs/extractor_cubit.h"
#include "jobs/job_wait.h"
#include "jobs/jobs_cubit.h"
#include "provenance/export_manifest.h"
#include "provenance/export_verification.h"
#include "support/job_test_support.h"
#include "support/lmr_fixture.h"
#include "support/test_support.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace qorvin {
namespace {

using test::entriesOf;
using test::readFile;
using test::writeFile;

// 2024-06-01T08:30:00Z, recorder 0x00000000DEADBEEF.
const QByteArray kRecordingA =
    test::lmrFile({"LMR1", 3, 1717230600000, 0xDEADBEEF, 0}, "payload a");
const QByteArray kRecordingB = test::lmrFile({"LMR1", 3, 0, 7, 0}, QByteArray(3000, 'b'));

QString sha256Of(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

ExportManifest manifestIn(const QString &exportDir) {
    const ManifestReading reading = readManifest(exportDir);
    if (const auto *invalid = std::get_if<InvalidManifest>(&reading))
        ADD_FAILURE() << invalid->reason.toStdString();
    const auto *manifest = std::get_if<ExportManifest>(&reading);
    return manifest ? *manifest : ExportManifest{};
}

class ExportProvenanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        context = test::installRegistry(dir.path() + "/settings.conf");
        exportDir = dir.path() + "/data/2024-06-01/P01";
        downloads = dir.path() + "/downloads";
        QCoro::waitFor(context->settings().setDownloadsDirectoryPath(downloads));
        writeFile(dir.path() + "/in/a.lmr", kRecordingA);
        writeFile(dir.path() + "/in/b.lmr", kRecordingB);
    }
    JobState importFiles(const QStringList &names) {
        ExtractorCubit *job = jobs.createExtractionJob();
        QStringList paths;
        for (const QString &name : names)
            paths << dir.path() + "/in/" + name;
        job->setFilePaths(paths);
        jobs.runExtractionJob(job, exportDir);
        return QCoro::waitFor(waitForEnd(job));
    }
    JobState download() {
        return QCoro::waitFor(waitForEnd(jobs.download(exportDir, QStringLiteral("P01"))));
    }

    QTemporaryDir dir;
    QString exportDir;
    QString downloads;
    test::TestRootContext *context = nullptr;
    JobsCubit jobs;
};

TEST_F(ExportProvenanceTest, DroppedFilesAreRecordedWithDigestsAndHeaderFields) {
    writeFile(dir.path() + "/in/notes.txt", "not a recording");
    ASSERT_EQ(importFiles({"b.lmr", "a.lmr", "notes.txt"}), JobState::completed());

    EXPECT_EQ(entriesOf(exportDir),
              (QStringList{".qorvin-manifest.json", "a.lmr", "b.lmr", "notes.txt"}));
    const ExportManifest manifest = manifestIn(exportDir);
    EXPECT_EQ(manifest.source.kind, ManifestSource::Kind::files);
    ASSERT_EQ(manifest.recordings.size(), 2);
    const ManifestRecording &a = manifest.recordings[0];
    EXPECT_EQ(a.path, "a.lmr");
    EXPECT_EQ(a.size, kRecordingA.size());
    EXPECT_EQ(a.sha256, sha256Of(kRecordingA));
    EXPECT_EQ(a.cpuIdLong, QStringLiteral("00000000DEADBEEF"));
    EXPECT_EQ(a.startTimeUtc, QStringLiteral("2024-06-01T08:30:00.000Z"));
    EXPECT_EQ(manifest.recordings[1].sha256, sha256Of(kRecordingB));
    EXPECT_LE(qAbs(manifest.importedAt.secsTo(QDateTime::currentDateTimeUtc())), 60);
}

TEST_F(ExportProvenanceTest, ADroppedLinkIsPassedByNotFollowed) {
    ASSERT_TRUE(QFile::link(dir.path() + "/in/a.lmr", dir.path() + "/in/link.lmr"));
    ASSERT_EQ(importFiles({"b.lmr", "link.lmr"}), JobState::completed());
    EXPECT_EQ(entriesOf(exportDir).filter(".lmr"), QStringList{"b.lmr"});
    const ExportManifest manifest = manifestIn(exportDir);
    ASSERT_EQ(manifest.recordings.size(), 1);
    EXPECT_EQ(manifest.recordings[0].path, "b.lmr");
}

TEST_F(ExportProvenanceTest, ArchiveAndStagingFolderAreNamedAsTheSource) {
    const QString archive = dir.path() + "/drop.zip";
    test::writeZip(archive, {{"a.lmr", kRecordingA, true}});
    ExtractorCubit *fromArchive = jobs.createExtractionJob();
    fromArchive->setArchivePath(archive);
    jobs.runExtractionJob(fromArchive, exportDir);
    ASSERT_EQ(QCoro::waitFor(waitForEnd(fromArchive)), JobState::completed());
    ExportManifest manifest = manifestIn(exportDir);
    EXPECT_EQ(manifest.source.kind, ManifestSource::Kind::archive);
    EXPECT_EQ(manifest.source.archiveName, "drop.zip");
    EXPECT_EQ(manifest.source.archiveSha256, sha256Of(readFile(archive)));
    ASSERT_EQ(manifest.recordings.size(), 1);
    EXPECT_EQ(manifest.recordings[0].sha256, sha256Of(kRecordingA));

    // A staging folder without a card's identity; its recordings are hashed after the move.
    const QString staging = dir.path() + "/staging";
    writeFile(staging + "/b.lmr", kRecordingB);
    const QString otherExport = dir.path() + "/data/2024-06-01/S";
    ExtractorCubit *fromStaging = jobs.createExtractionJob();
    fromStaging->setSourceDirectory(staging);
    jobs.runExtractionJob(fromStaging, otherExport);
    ASSERT_EQ(QCoro::waitFor(waitForEnd(fromStaging)), JobState::completed());
    manifest = manifestIn(otherExport);
    EXPECT_EQ(manifest.source.kind, ManifestSource::Kind::stagingFolder);
    ASSERT_EQ(manifest.recordings.size(), 1);
    EXPECT_EQ(manifest.recordings[0].sha256, sha256Of(kRecordingB));
    EXPECT_FALSE(QFile::exists(staging));
}

TEST_F(ExportProvenanceTest, AFailedImportWritesNoManifest) {
    writeFile(dir.path() + "/in/notes.txt", "not a recording");
    ASSERT_TRUE(importFiles({"notes.txt"}).isFailed());
    EXPECT_FALSE(QFile::exists(exportDir + "/.qorvin-manifest.json"));
}

// How an export is changed after its import, and what verification must say.
struct Tampering {
    const char *name;
    std::function<void(const QString &exportDir)> change;
    QList<RecordingVerdict> expected;
};

TEST_F(ExportProvenanceTest, VerificationNamesEveryDifference) {
    const std::vector<Tampering> cases{
        {"clean",
         [](const QString &) {},
         {{"a.lmr", RecordingCheck::ok}, {"b.lmr", RecordingCheck::ok}}},
        {"one flipped byte",
         [](const QString &d) {
             QByteArray bytes = kRecordingB;
             bytes[1500] = static_cast<char>(bytes[1500] ^ 0x01);
             writeFile(d + "/b.lmr", bytes);
         },
         {{"a.lmr", RecordingCheck::ok}, {"b.lmr", RecordingCheck::changed}}},
        {"truncated",
         [](const QString &d) { writeFile(d + "/a.lmr", kRecordingA.left(20)); },
         {{"a.lmr", RecordingCheck::changed}, {"b.lmr", RecordingCheck::ok}}},
        {"missing",
         [](const QString &d) { QFile::remove(d + "/a.lmr"); },
         {{"a.lmr", RecordingCheck::missing}, {"b.lmr", RecordingCheck::ok}}},
        {"extra",
         [](const QString &d) { writeFile(d + "/c.lmr", kRecordingA); },
         {{"a.lmr", RecordingCheck::ok},
          {"b.lmr", RecordingCheck::ok},
          {"c.lmr", RecordingCheck::extra}}},
        {"analysis outputs are not recordings",
         [](const QString &d) { writeFile(d + "/report.csv", "x"); },
         {{"a.lmr", RecordingCheck::ok}, {"b.lmr", RecordingCheck::ok}}},
        // Links are never followed: not to a copy with the same bytes, not to a file that
        // never ends, not when the manifest does not list them.
        {"swapped for a link to the same bytes outside",
         [](const QString &d) {
             writeFile(d + "/../outside/a.lmr", kRecordingA);
             QFile::remove(d + "/a.lmr");
             QFile::link(d + "/../outside/a.lmr", d + "/a.lmr");
         },
         {{"a.lmr", RecordingCheck::link}, {"b.lmr", RecordingCheck::ok}}},
        {"linked to a file that never ends",
         [](const QString &d) {
             QFile::remove(d + "/b.lmr");
             QFile::link("/proc/self/pagemap", d + "/b.lmr");
         },
         {{"a.lmr", RecordingCheck::ok}, {"b.lmr", RecordingCheck::link}}},
        {"an extra link",
         [](const QString &d) { QFile::link("/etc/hostname", d + "/c.lmr"); },
         {{"a.lmr", RecordingCheck::ok},
          {"b.lmr", RecordingCheck::ok},
          {"c.lmr", RecordingCheck::link}}},
    };
    for (const Tampering &tampering : cases) {
        SCOPED_TRACE(tampering.name);
        QDir(exportDir).removeRecursively();
        ASSERT_EQ(importFiles({"a.lmr", "b.lmr"}), JobState::completed());
        tampering.change(exportDir);

        VerificationProgress progress;
        const ExportVerification verification = verifyExport(exportDir, &progress);
        EXPECT_EQ(verification.outcome, ExportVerification::Outcome::checked);
        EXPECT_EQ(verification.recordings, tampering.expected);
        // What a watcher is told: every recording that is there to read, and each one read.
        const auto read = std::count_if(
            tampering.expected.begin(), tampering.expected.end(), [](const RecordingVerdict &v) {
                return v.check != RecordingCheck::missing && v.check != RecordingCheck::link;
            });
        EXPECT_EQ(progress.filesTotal, read);
        EXPECT_EQ(progress.filesDone, progress.filesTotal);
        const bool clean =
            std::all_of(tampering.expected.begin(), tampering.expected.end(),
                        [](const RecordingVerdict &v) { return v.check == RecordingCheck::ok; });
        EXPECT_EQ(verification.hasDifferences(), !clean);

        // The download leaves links out and checks its copy: its own verdicts, not these.
        if (std::any_of(tampering.expected.begin(), tampering.expected.end(),
                        [](const RecordingVerdict &v) { return v.check == RecordingCheck::link; }))
            continue;
        // The download checks the same and says so by name; the copy stays.
        QDir(downloads).removeRecursively();
        const JobState end = download();
        if (clean) {
            EXPECT_EQ(end, JobState::completed(downloads));
        } else {
            ASSERT_TRUE(end.isFailed());
            const QString error = end.toString();
            EXPECT_TRUE(error.contains("Verification failed")) << error.toStdString();
            for (const RecordingVerdict &v : tampering.expected) {
                if (v.check == RecordingCheck::ok)
                    continue;
                EXPECT_TRUE(error.contains(v.path + ' ' + toString(v.check)))
                    << error.toStdString();
            }
        }
        EXPECT_TRUE(QFile::exists(downloads + "/output_P01/.qorvin-manifest.json"));
    }
}

TEST_F(ExportProvenanceTest, AManifestThatCannotBeTrustedIsReportedNeverUsed) {
    // With the kind the window puts in its own words.
    const std::vector<std::tuple<const char *, QByteArray, ManifestProblem>> cases{
        {"not JSON", "{ \"formatVersion\": 1, ", ManifestProblem::notJson},
        {"a list", "[]", ManifestProblem::wrongShape},
        {"nested deeper than a manifest", R"({"formatVersion":1,"recordings":[[[[]]]]})",
         ManifestProblem::wrongShape},
        {"unknown version", R"({"formatVersion": 2})", ManifestProblem::unknownVersion},
        {"path leading out",
         R"({"formatVersion":1,"appVersion":"1","importedAt":"2024-06-01T00:00:00Z",
             "source":{"kind":"files"},
             "recordings":[{"path":"../a.lmr","size":1,"sha256":")" +
             QByteArray(64, 'a') + R"("}]})",
         ManifestProblem::wrongShape},
        {"bad digest",
         R"({"formatVersion":1,"appVersion":"1","importedAt":"2024-06-01T00:00:00Z",
             "source":{"kind":"files"},
             "recordings":[{"path":"a.lmr","size":1,"sha256":"abc"}]})",
         ManifestProblem::wrongShape},
    };
    for (const auto &[name, bytes, problem] : cases) {
        SCOPED_TRACE(name);
        QDir(exportDir).removeRecursively();
        writeFile(exportDir + "/a.lmr", kRecordingA);
        writeFile(exportDir + "/.qorvin-manifest.json", bytes);

        const ExportVerification verification = verifyExport(exportDir);
        EXPECT_EQ(verification.outcome, ExportVerification::Outcome::invalidManifest);
        EXPECT_FALSE(verification.invalidReason.isEmpty());
        EXPECT_EQ(verification.invalidProblem, problem);
        EXPECT_TRUE(verification.hasDifferences());
        EXPECT_TRUE(verification.recordings.isEmpty());

        const JobState end = download();
        ASSERT_TRUE(end.isFailed());
        EXPECT_TRUE(end.toString().contains("cannot be trusted")) << end.toString().toStdString();
        EXPECT_EQ(readFile(downloads + "/output_P01/a.lmr"), kRecordingA);
    }
}

TEST_F(ExportProvenanceTest, AnExportWithoutManifestDownloadsAsBefore) {
    writeFile(exportDir + "/a.lmr", kRecordingA);
    EXPECT_EQ(verifyExport(exportDir).summary(), "no manifest");
    EXPECT_EQ(download(), JobState::completed(downloads));
    EXPECT_EQ(entriesOf(downloads + "/output_P01"), QStringList{"a.lmr"});
}

TEST_F(ExportProvenanceTest, ManifestRoundTripsThroughItsFile) {
    ExportManifest manifest;
    manifest.appVersion = "1.2.3";
    manifest.importedAt = QDateTime::fromString("2024-06-01T08:30:00.123Z", Qt::ISODateWithMs);
    manifest.source = {ManifestSource::Kind::card, "0E23-1A2B", "MY \"CARD\"", {}, {}};
    manifest.recordings = {{"a.lmr", 12, QString(64, 'f'), "00000000DEADBEEF", std::nullopt}};
    test::makeDir(exportDir);
    writeManifest(exportDir, manifest);
    EXPECT_EQ(manifestIn(exportDir), manifest);
    EXPECT_EQ(entriesOf(exportDir), QStringList{".qorvin-manifest.json"}) << "no temporary left";
}

} // namespace
} // namespace qorvin
