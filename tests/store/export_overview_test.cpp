#include "provenance/export_manifest.h"
#include "store/export_overview.h"
#include "store/recording_gaps.h"
#include "store/verification_record.h"
#include "support/lmr_fixture.h"
#include "support/test_support.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qorvin {
namespace {

using test::writeFile;

constexpr qint64 kMinute = 60 * 1000;
constexpr qint64 kHour = 60 * kMinute;
// 2026-12-13T22:00:00Z
constexpr qint64 kNight = 1797199200000;
constexpr qint64 kRecorderA = 0x0EDCBA9876543210;
constexpr qint64 kRecorderB = 0x5EADBEEF;

QByteArray recording(qint64 startMs, qint64 cpuid = kRecorderA, int payload = 100,
                     quint32 swVersion = 0x010203) {
    return test::lmrFile({"LMR1", 3, startMs, cpuid, swVersion}, QByteArray(payload, 'p'));
}

TEST(RecordingGaps, FromStartTimes) {
    struct Case {
        const char *name;
        QList<qint64> starts;
        RecordingRhythm expected;
    };
    const std::vector<Case> cases{
        {"nothing", {}, {0, {}}},
        {"one recording", {kNight}, {0, {}}},
        {"two recordings tell the spacing but not what is usual",
         {kNight, kNight + 9 * kHour},
         {9 * kHour, {}}},
        {"evenly spaced",
         {kNight, kNight + kHour, kNight + 2 * kHour, kNight + 3 * kHour},
         {kHour, {}}},
        {"a late restart is no gap",
         {kNight, kNight + kHour, kNight + 2 * kHour + 20 * kMinute,
          kNight + 3 * kHour + 20 * kMinute},
         {kHour, {}}},
        {"a gap starts where the last recording would have ended",
         {kNight, kNight + kHour, kNight + 2 * kHour, kNight + 8 * kHour, kNight + 9 * kHour},
         {kHour, {{kNight + 3 * kHour, kNight + 8 * kHour}}}},
        {"unsorted with a repeat",
         {kNight + 8 * kHour, kNight, kNight + kHour, kNight + kHour, kNight + 2 * kHour},
         {kHour, {{kNight + 3 * kHour, kNight + 8 * kHour}}}},
        {"two gaps",
         {kNight, kNight + kHour, kNight + 4 * kHour, kNight + 5 * kHour, kNight + 9 * kHour},
         {kHour,
          {{kNight + 2 * kHour, kNight + 4 * kHour}, {kNight + 6 * kHour, kNight + 9 * kHour}}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(findRecordingGaps(c.starts), c.expected) << c.name;
}

struct File {
    QString name;
    QByteArray bytes;
};

struct Expected {
    int recordings;
    int unreadable;
    QStringList recorders;
    QList<TimeSpan> gaps;
    std::optional<qint64> firstStart;
    std::optional<qint64> lastStart;
    // File names in the overview's order.
    QStringList order;
};

TEST(ExportOverview, RecordingsRecordersAndGapsFromTheHeaders) {
    struct Case {
        const char *name;
        std::vector<File> files;
        Expected expected;
    };
    const QString a = QStringLiteral("0EDCBA9876543210");
    const QString b = QStringLiteral("000000005EADBEEF");
    const std::vector<Case> cases{
        {"one recording",
         {{"a.lmr", recording(kNight)}},
         {1, 0, {a}, {}, kNight, kNight, {"a.lmr"}}},
        {"evenly spaced, named out of time order",
         {{"c.lmr", recording(kNight)},
          {"a.lmr", recording(kNight + kHour)},
          {"b.lmr", recording(kNight + 2 * kHour)}},
         {3, 0, {a}, {}, kNight, kNight + 2 * kHour, {"c.lmr", "a.lmr", "b.lmr"}}},
        {"a gap",
         {{"1.lmr", recording(kNight)},
          {"2.lmr", recording(kNight + kHour)},
          {"3.lmr", recording(kNight + 2 * kHour)},
          {"4.lmr", recording(kNight + 8 * kHour)}},
         {4,
          0,
          {a},
          {{kNight + 3 * kHour, kNight + 8 * kHour}},
          kNight,
          kNight + 8 * kHour,
          {"1.lmr", "2.lmr", "3.lmr", "4.lmr"}}},
        // Each recorder keeps its own rhythm: B's pause is a gap although A went on.
        {"two recorders",
         {{"a1.lmr", recording(kNight + kHour, kRecorderA)},
          {"a2.lmr", recording(kNight + 2 * kHour, kRecorderA)},
          {"a3.lmr", recording(kNight + 3 * kHour, kRecorderA)},
          {"a4.lmr", recording(kNight + 4 * kHour, kRecorderA)},
          {"b1.lmr", recording(kNight, kRecorderB)},
          {"b2.lmr", recording(kNight + kHour, kRecorderB)},
          {"b3.lmr", recording(kNight + 4 * kHour, kRecorderB)}},
         {7,
          0,
          {b, a},
          {{kNight + 2 * kHour, kNight + 4 * kHour}},
          kNight,
          kNight + 4 * kHour,
          {"b1.lmr", "a1.lmr", "b2.lmr", "a2.lmr", "a3.lmr", "a4.lmr", "b3.lmr"}}},
        {"an unreadable header",
         {{"a.lmr", recording(kNight)},
          {"short.lmr", QByteArray(6, 'x')},
          {"future.lmr", test::lmrFile({"LMR1", 9, kNight, 0, 0})},
          {"b.lmr", recording(kNight + kHour)}},
         {4, 2, {a}, {}, kNight, kNight + kHour, {"a.lmr", "b.lmr", "future.lmr", "short.lmr"}}},
        {"only unreadable headers",
         {{"short.lmr", QByteArray(3, 'x')}},
         {1, 1, {}, {}, std::nullopt, std::nullopt, {"short.lmr"}}},
        {"no recordings", {}, {0, 0, {}, {}, std::nullopt, std::nullopt, {}}},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        qint64 totalSize = 0;
        for (const File &file : c.files) {
            writeFile(dir.filePath(file.name), file.bytes);
            totalSize += file.bytes.size();
        }
        const ExportOverview overview = buildExportOverview(dir.path());
        const Expected &e = c.expected;
        EXPECT_EQ(overview.recordings.size(), e.recordings) << c.name;
        EXPECT_EQ(overview.unreadableCount, e.unreadable) << c.name;
        QStringList recorders, order;
        for (const OverviewRecorder &recorder : overview.recorders)
            recorders << recorder.cpuIdLong;
        for (const OverviewRecording &r : overview.recordings)
            order << r.file;
        EXPECT_EQ(recorders, e.recorders) << c.name;
        EXPECT_EQ(order, e.order) << c.name;
        QList<TimeSpan> gaps;
        for (const OverviewGap &gap : overview.gaps)
            gaps << gap.span;
        EXPECT_EQ(gaps, e.gaps) << c.name;
        EXPECT_EQ(overview.firstStartMs, e.firstStart) << c.name;
        EXPECT_EQ(overview.lastStartMs, e.lastStart) << c.name;
        EXPECT_EQ(overview.totalSize, totalSize) << c.name;
        // No manifest, report or verification in any of these.
        EXPECT_TRUE(std::holds_alternative<NoManifest>(overview.manifest)) << c.name;
        EXPECT_EQ(overview.report.state, OverviewReport::State::absent) << c.name;
        EXPECT_FALSE(overview.lastVerification) << c.name;
    }
}

TEST(ExportOverview, HeaderFieldsAndWhyARecordingIsUnreadable) {
    QTemporaryDir dir;
    writeFile(dir.filePath("a.lmr"), recording(kNight, kRecorderA, 500, 0x010203));
    writeFile(dir.filePath("b.lmr"), test::lmrFile({"LMR1", 1, kNight + kHour, 0, 0}, "x"));
    writeFile(dir.filePath("short.lmr"), QByteArray(6, 'x'));
    writeFile(dir.filePath("future.lmr"), test::lmrFile({"LMR1", 9, kNight, 0, 0}));
    const ExportOverview overview = buildExportOverview(dir.path());
    ASSERT_EQ(overview.recordings.size(), 4);
    const OverviewRecording &first = overview.recordings[0];
    EXPECT_EQ(first.file, "a.lmr");
    EXPECT_EQ(first.start().toString(Qt::ISODate), "2026-12-13T22:00:00Z");
    EXPECT_EQ(first.size, 32 + 500);
    EXPECT_EQ(first.payloadSize, 500);
    EXPECT_EQ(first.cpuIdLong, "0EDCBA9876543210");
    EXPECT_EQ(first.cpuId, "1985229328");
    EXPECT_EQ(first.softwareVersion, "1.2.3");
    EXPECT_EQ(overview.recordings[1].cpuIdLong, "0000000000000000");
    EXPECT_EQ(overview.recordings[2].unreadable, "Wrong File version");
    EXPECT_EQ(overview.recordings[3].unreadable, "the file ends inside the header");
    EXPECT_EQ(overview.fileVersions, (QList<quint32>{1, 3}));
    EXPECT_EQ(overview.softwareVersions, (QStringList{"0.0.0", "1.2.3"}));
}

TEST(ExportOverview, ManifestReportOutputsAndLastVerification) {
    QTemporaryDir dir;
    writeFile(dir.filePath("a.lmr"), recording(kNight));
    writeFile(dir.filePath("report.json"), R"({"recordings":[{}],"refused":[{},{}]})");
    writeFile(dir.filePath("results/plot.png"), "png");
    writeFile(dir.filePath("Error_log.txt"), "old failure");
    writeFile(dir.filePath(".4"), "");
    writeFile(dir.filePath(".hidden/inside.txt"), "not an output");

    ExportManifest manifest;
    manifest.appVersion = "0.1.0";
    manifest.importedAt = QDateTime::fromMSecsSinceEpoch(kNight + 10 * kHour, Qt::UTC);
    manifest.source.kind = ManifestSource::Kind::card;
    manifest.source.volumeUuid = "0E23";
    manifest.source.volumeName = "QORVIN_SD";
    writeManifest(dir.path(), manifest);
    // The manifest lists nothing, so a.lmr is extra.
    const ExportVerification verification = verifyExport(dir.path());
    const QDateTime checkedAt = QDateTime::fromMSecsSinceEpoch(kNight + 11 * kHour, Qt::UTC);
    writeVerificationRecord(dir.path(), {checkedAt, verification});

    const ExportOverview overview = buildExportOverview(dir.path());
    const auto *read = std::get_if<ExportManifest>(&overview.manifest);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->source, manifest.source);
    EXPECT_EQ(overview.report, (OverviewReport{OverviewReport::State::read, 1, 2}));
    QStringList outputs;
    for (const OverviewOutput &output : overview.outputs)
        outputs << output.path;
    EXPECT_EQ(outputs, (QStringList{"report.json", "results/plot.png"}));
    ASSERT_TRUE(overview.lastVerification);
    EXPECT_EQ(overview.lastVerification->checkedAt, checkedAt);
    EXPECT_EQ(overview.lastVerification->verification.recordings,
              (QList<RecordingVerdict>{{"a.lmr", RecordingCheck::extra}}));
    EXPECT_EQ(verificationResultName(overview.lastVerification->verification), "differences");
}

TEST(ExportOverview, OnlyThisComputersCheckAgainstThePresentManifestCounts) {
    const auto exportWithManifest = [](const QTemporaryDir &dir) {
        writeFile(dir.filePath("a.lmr"), recording(kNight));
        ExportManifest manifest;
        manifest.appVersion = "0.1.0";
        manifest.importedAt = QDateTime::fromMSecsSinceEpoch(kNight, Qt::UTC);
        manifest.recordings = {{"a.lmr", 0, QString(64, u'0'), {}, {}}};
        writeManifest(dir.path(), manifest);
    };
    const QByteArray claim =
        R"({"checkedAt":"2030-01-01T00:00:00.000Z","result":"verified","recordings":[{"path":"a.lmr","status":"ok"}]})";
    struct Case {
        const char *name;
        std::function<void(const QTemporaryDir &)> arrange;
        bool shown;
    };
    const std::vector<Case> cases{
        {"checked here, manifest unchanged", [](const QTemporaryDir &) {}, true},
        {"the manifest changed since",
         [](const QTemporaryDir &dir) {
             ExportManifest other;
             other.appVersion = "0.2.0";
             other.importedAt = QDateTime::fromMSecsSinceEpoch(kNight, Qt::UTC);
             writeManifest(dir.path(), other);
         },
         false},
        {"the manifest is gone",
         [](const QTemporaryDir &dir) { QFile::remove(dir.filePath(kManifestFileName)); }, false},
        {"never checked here, a record in the export claims it",
         [&claim](const QTemporaryDir &dir) {
             QFile::remove(verificationRecordPath(dir.path()));
             writeFile(dir.filePath(".qorvin-verification.json"), claim);
         },
         false},
        {"another export's record copied over this one's",
         [](const QTemporaryDir &dir) {
             QTemporaryDir other;
             writeVerificationRecord(other.path(),
                                     {QDateTime::currentDateTimeUtc(), verifyExport(dir.path())});
             QFile::remove(verificationRecordPath(dir.path()));
             QFile::copy(verificationRecordPath(other.path()), verificationRecordPath(dir.path()));
         },
         false},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        exportWithManifest(dir);
        QCoro::waitFor(verifyAndRecord(dir.path()));
        c.arrange(dir);
        const ExportOverview overview = buildExportOverview(dir.path());
        EXPECT_EQ(overview.lastVerification.has_value(), c.shown) << c.name;
    }
}

TEST(ExportOverview, RecordingsThatAreLinksAreNamedNeverOpened) {
    QTemporaryDir dir;
    QTemporaryDir outside;
    writeFile(dir.filePath("a.lmr"), recording(kNight));
    writeFile(outside.filePath("elsewhere.lmr"), recording(kNight + kHour));
    QFile::link(outside.filePath("elsewhere.lmr"), dir.filePath("leak.lmr"));
    QFile::link("/etc/hostname", dir.filePath("host.lmr"));
    QFile::link("/proc/self/pagemap", dir.filePath("endless.lmr"));

    const ExportOverview overview = buildExportOverview(dir.path());
    ASSERT_EQ(overview.recordings.size(), 1);
    EXPECT_EQ(overview.recordings[0].file, "a.lmr");
    EXPECT_EQ(overview.skippedLinks, (QStringList{"endless.lmr", "host.lmr", "leak.lmr"}));
    EXPECT_EQ(overview.totalSize, overview.recordings[0].size);
    EXPECT_TRUE(overview.outputs.isEmpty());
}

TEST(ExportOverview, WhatCannotBeReadIsSaidNotTrusted) {
    struct Case {
        const char *name;
        QByteArray manifest;
        QByteArray report;
        QByteArray verification;
        bool manifestInvalid;
        OverviewReport::State report_;
    };
    const std::vector<Case> cases{
        {"broken manifest and report", "{", "not json", "{}", true,
         OverviewReport::State::unreadable},
        {"a report of another program's shape", "[]", R"({"rows": 3})",
         R"({"checkedAt":"2026-12-14T09:00:00.000Z","result":"verified","recordings":[{"path":"a.lmr","status":"changed"}]})",
         true, OverviewReport::State::unreadable},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.lmr"), recording(kNight));
        writeFile(dir.filePath(kManifestFileName), c.manifest);
        writeFile(dir.filePath("report.json"), c.report);
        // Written by someone else into the export: not this computer's check.
        writeFile(dir.filePath(".qorvin-verification.json"), c.verification);
        const ExportOverview overview = buildExportOverview(dir.path());
        EXPECT_EQ(std::holds_alternative<InvalidManifest>(overview.manifest), c.manifestInvalid)
            << c.name;
        EXPECT_EQ(overview.report.state, c.report_) << c.name;
        EXPECT_FALSE(overview.lastVerification) << c.name;
        EXPECT_EQ(overview.recordings.size(), 1) << c.name;
    }
}

TEST(ExportOverview, AFolderThatIsGoneGivesAnEmptyOverview) {
    const ExportOverview overview = buildExportOverview("/nonexistent/qorvin/export");
    EXPECT_TRUE(overview.recordings.isEmpty());
    EXPECT_TRUE(overview.outputs.isEmpty());
    EXPECT_TRUE(std::holds_alternative<NoManifest>(overview.manifest));
}

} // namespace
} // namespace qorvin
