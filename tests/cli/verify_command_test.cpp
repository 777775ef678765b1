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

const QByteArray kRecording = test::lmrFile({"LMR1", 3, 0, 42, 0}, "payload");

class VerifyCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(home.path() + "/in/a.lmr", kRecording);
        writeFile(home.path() + "/in/b.lmr", kRecording + "b");
        ASSERT_EQ(
            runCli({"import", "P", home.path() + "/in/a.lmr", home.path() + "/in/b.lmr"}, home)
                .exitCode,
            0);
    }
    QString exportDir() const {
        return home.dataRoot() + "/" + QDate::currentDate().toString("yyyy-MM-dd") + "/P";
    }
    test::IsolatedHome home;
};

TEST_F(VerifyCommandTest, ACleanExportVerifiesAndSurvivesARetriedAnalysis) {
    const QByteArray manifest = test::readFile(exportDir() + "/.qorvin-manifest.json");
    ASSERT_FALSE(manifest.isEmpty());
    ASSERT_EQ(runCli({"analyze", exportDir()}, home).exitCode, 0);
    EXPECT_EQ(test::readFile(exportDir() + "/.qorvin-manifest.json"), manifest);

    const test::CliResult result = runCli({"verify", exportDir()}, home);
    EXPECT_EQ(result.exitCode, 0) << result.stdErr.toStdString();
    EXPECT_EQ(result.stdOut, "ok\ta.lmr\nok\tb.lmr\n");

    const test::CliResult json = runCli({"verify", exportDir(), "--json"}, home);
    EXPECT_EQ(json.exitCode, 0);
    const QJsonObject last =
        QJsonDocument::fromJson(json.stdOut.split('\n', Qt::SkipEmptyParts).last().toUtf8())
            .object();
    EXPECT_EQ(last["event"].toString(), "result");
    EXPECT_EQ(last["ok"], true);
    EXPECT_EQ(last["result"].toString(), "verified");
    EXPECT_EQ(last["exportDir"].toString(), exportDir());
}

TEST_F(VerifyCommandTest, DifferencesExitOneByName) {
    writeFile(exportDir() + "/b.lmr", "altered");
    QFile::remove(exportDir() + "/a.lmr");
    writeFile(exportDir() + "/c.lmr", kRecording);

    test::CliResult result = runCli({"verify", exportDir()}, home);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.stdOut, "missing\ta.lmr\nchanged\tb.lmr\nextra\tc.lmr\n");

    // With --json the check is a stage like any long command's, and the verdicts ride on the
    // last event, the error that the exit status tells.
    result = runCli({"verify", exportDir(), "--json"}, home);
    EXPECT_EQ(result.exitCode, 1);
    const QStringList lines = result.stdOut.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2) << result.stdOut.toStdString();
    const QJsonObject first = QJsonDocument::fromJson(lines.first().toUtf8()).object();
    EXPECT_EQ(first["event"].toString(), "stage");
    EXPECT_EQ(first["stage"].toString(), "verify");
    const QJsonObject json = QJsonDocument::fromJson(lines.last().toUtf8()).object();
    EXPECT_EQ(json["event"].toString(), "error");
    EXPECT_EQ(json["ok"], false);
    EXPECT_EQ(json["code"].toInt(), 1);
    EXPECT_TRUE(json["message"].toString().contains("a.lmr missing")) << lines.last().toStdString();
    EXPECT_EQ(json["result"].toString(), "differences");
    EXPECT_EQ(json["recordings"].toArray().at(1).toObject()["status"].toString(), "changed");

    result = runCli({"download", exportDir()}, home);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.stdErr.contains("a.lmr missing, b.lmr changed, c.lmr extra"))
        << result.stdErr.toStdString();
}

TEST_F(VerifyCommandTest, NoManifestAndABrokenOneAreSaidNotVerified) {
    writeFile(exportDir() + "/.qorvin-manifest.json", "not json");
    test::CliResult result = runCli({"verify", exportDir()}, home);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.stdOut.startsWith("invalid manifest: not valid JSON"))
        << result.stdOut.toStdString();

    QFile::remove(exportDir() + "/.qorvin-manifest.json");
    result = runCli({"verify", exportDir()}, home);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.stdOut, "no manifest\n");

    EXPECT_EQ(runCli({"verify"}, home).exitCode, 2);
    EXPECT_EQ(runCli({"verify", home.path() + "/nothing"}, home).exitCode, 2);
}

} // namespace
} // namespace qorvin
