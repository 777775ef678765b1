#include "support/lmr_fixture.h"
#include "support/test_support.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using test::runCli;
using test::writeFile;

constexpr qint64 kHour = 60 * 60 * 1000;
// 2026-12-13T22:00:00Z
constexpr qint64 kNight = 1797199200000;

class ShowCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        QStringList files;
        // Hourly, with the hours from 01:00 to 06:00 missing.
        for (qint64 hour : {0, 1, 2, 8, 9}) {
            const QString path = home.path() + QStringLiteral("/in/r%1.lmr").arg(hour);
            writeFile(path, test::lmrFile({"LMR1", 3, kNight + hour * kHour, 42, 0x010000},
                                          QByteArray(100, 'p')));
            files << path;
        }
        writeFile(home.path() + "/in/broken.lmr", "short");
        files << home.path() + "/in/broken.lmr";
        // The analysis refuses the broken recording and fails; the export keeps what it read.
        runCli(QStringList{"import", "P"} + files, home);
    }
    QString exportDir() const {
        return home.dataRoot() + "/" + QDate::currentDate().toString("yyyy-MM-dd") + "/P";
    }
    test::IsolatedHome home;
};

TEST_F(ShowCommandTest, JsonListsRecordingsInUtcAndTheGap) {
    const test::CliResult result = runCli({"show", exportDir(), "--json"}, home);
    ASSERT_EQ(result.exitCode, 0) << result.stdErr.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(result.stdOut.toUtf8()).object();
    const QJsonArray recordings = json["recordings"].toArray();
    ASSERT_EQ(recordings.size(), 6);
    EXPECT_EQ(recordings[0].toObject()["file"].toString(), "r0.lmr");
    EXPECT_EQ(recordings[0].toObject()["start"].toString(), "2026-12-13T22:00:00.000Z");
    EXPECT_EQ(recordings[0].toObject()["size"].toInteger(), 132);
    EXPECT_EQ(recordings[5].toObject()["file"].toString(), "broken.lmr");
    EXPECT_TRUE(recordings[5].toObject()["start"].isNull());
    EXPECT_EQ(recordings[5].toObject()["unreadable"].toString(), "the file ends inside the header");
    const QJsonArray gaps = json["gaps"].toArray();
    ASSERT_EQ(gaps.size(), 1);
    EXPECT_EQ(gaps[0].toObject()["from"].toString(), "2026-12-14T01:00:00.000Z");
    EXPECT_EQ(gaps[0].toObject()["to"].toString(), "2026-12-14T06:00:00.000Z");
    EXPECT_EQ(json["manifest"].toObject()["state"].toString(), "present");
    EXPECT_EQ(json["manifest"].toObject()["source"].toObject()["kind"].toString(), "files");
    EXPECT_EQ(json["report"].toObject()["state"].toString(), "present");
    EXPECT_EQ(json["report"].toObject()["refused"].toInt(), 1);
    EXPECT_EQ(json["softwareVersions"].toArray(), QJsonArray{"1.0.0"});
    EXPECT_TRUE(json["verification"].isNull());
}

TEST_F(ShowCommandTest, TextSummaryAndTheLastVerification) {
    EXPECT_EQ(runCli({"verify", exportDir()}, home).exitCode, 0);
    const test::CliResult result = runCli({"show", exportDir()}, home);
    ASSERT_EQ(result.exitCode, 0) << result.stdErr.toStdString();
    const QStringList lines = result.stdOut.split('\n');
    EXPECT_TRUE(lines.contains("recordings: 6"));
    EXPECT_TRUE(lines.contains("unreadable: 1"));
    EXPECT_TRUE(lines.contains("recorder: 000000000000002A\t42\t5"));
    EXPECT_TRUE(lines.contains("first start: 2026-12-13T22:00:00.000Z"));
    EXPECT_TRUE(lines.contains("last start: 2026-12-14T07:00:00.000Z"));
    EXPECT_TRUE(lines.contains(
        "gap: 2026-12-14T01:00:00.000Z\t2026-12-14T06:00:00.000Z\t000000000000002A"));
    EXPECT_TRUE(
        lines.contains("unreadable recording: broken.lmr\tthe file ends inside the header"));
    EXPECT_TRUE(lines.contains("source: files"));
    bool verified = false;
    for (const QString &line : lines)
        verified = verified || line.startsWith("verification: verified\t");
    EXPECT_TRUE(verified) << result.stdOut.toStdString();
}

TEST_F(ShowCommandTest, AnExportWithoutManifestOrReportSaysSo) {
    const QString old = home.path() + "/old";
    writeFile(old + "/a.lmr", test::lmrFile({"LMR1", 1, kNight, 0, 0}));
    const test::CliResult result = runCli({"show", old}, home);
    ASSERT_EQ(result.exitCode, 0) << result.stdErr.toStdString();
    EXPECT_TRUE(result.stdOut.contains("\nmanifest: absent\n")) << result.stdOut.toStdString();
    EXPECT_TRUE(result.stdOut.contains("\nreport: absent\n"));
    EXPECT_TRUE(result.stdOut.contains("\nverification: never\n"));

    const test::CliResult missing = runCli({"show", home.path() + "/nothing"}, home);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.stdErr.contains("Not an export directory"));
}

TEST_F(ShowCommandTest, AClaimWrittenIntoTheExportAndLinkedRecordingsAreNotBelieved) {
    const QString other = home.path() + "/received";
    writeFile(other + "/a.lmr", test::lmrFile({"LMR1", 1, kNight, 0, 0}));
    writeFile(other + "/.qorvin-verification.json",
              R"({"checkedAt":"2030-01-01T00:00:00.000Z","result":"noManifest","recordings":[]})");
    ASSERT_TRUE(QFile::link("/etc/hostname", other + "/leak.lmr"));
    const test::CliResult result = runCli({"show", other}, home);
    ASSERT_EQ(result.exitCode, 0) << result.stdErr.toStdString();
    const QStringList lines = result.stdOut.split('\n');
    EXPECT_TRUE(lines.contains("recordings: 1")) << result.stdOut.toStdString();
    EXPECT_TRUE(lines.contains("skipped link: leak.lmr"));
    EXPECT_TRUE(lines.contains("verification: never"));

    const test::CliResult json = runCli({"show", other, "--json"}, home);
    const QJsonObject object = QJsonDocument::fromJson(json.stdOut.toUtf8()).object();
    EXPECT_EQ(object["skippedLinks"].toArray(), QJsonArray{"leak.lmr"});
    EXPECT_TRUE(object["verification"].isNull());
}

} // namespace
} // namespace qorvin
