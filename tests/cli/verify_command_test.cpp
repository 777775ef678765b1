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
}

TEST_F(VerifyCommandTest, DifferencesExitOneByName) {
    writeFile(exportDir() + "/b.lmr", "altered");
    QFile::remove(exportDir() + "/a.lmr");
    writeFile(exportDir() + "/c.lmr", kRecording);

    test::CliResult result = runCli({"verify", exportDir()}, home);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.stdOut, "missing\ta.lmr\nchanged\tb.lmr\nextra\tc.lmr\n");

    result = runCli({"verify", exportDir(), "--json"}, home);
    EXPECT_EQ(result.exitCode, 1);
    const QJsonObject json = QJsonDocument::fromJson(result.stdOut.toUtf8()).object();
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
