#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using test::makeDir;
using test::runCli;
using test::writeFile;

class StoreCommandsTest : public ::testing::Test {
protected:
    QString exportDir(const QString &date, const QString &name) const {
        return home.dataRoot() + "/" + date + "/" + name;
    }
    QString stagingRoot() const { return QFileInfo(home.dataRoot()).path() + "/qorvinFiles"; }
    test::IsolatedHome home;
};

TEST_F(StoreCommandsTest, RemoveDeletesOneExportAndKeepsItsDate) {
    writeFile(exportDir("2024-03-05", "P 01") + "/a.lmr", "rec");
    writeFile(exportDir("2024-03-05", "P 02") + "/b.lmr", "rec");
    const test::CliResult result =
        runCli({"exports", "remove", exportDir("2024-03-05", "P 01")}, home);
    EXPECT_EQ(result.exitCode, 0) << result.stdErr.toStdString();
    EXPECT_EQ(result.stdOut, "removed: " + exportDir("2024-03-05", "P 01") + "\n");
    EXPECT_FALSE(QFile::exists(exportDir("2024-03-05", "P 01")));
    EXPECT_TRUE(QFile::exists(exportDir("2024-03-05", "P 02") + "/b.lmr"));
    EXPECT_FALSE(runCli({"exports"}, home).stdOut.contains("P 01"));
}

// Only an export of the store can be removed: nothing else is touched, whatever path is given.
TEST_F(StoreCommandsTest, RemoveRefusesEverythingButAnExport) {
    writeFile(exportDir("2024-03-05", "P") + "/a.lmr", "rec");
    writeFile(home.path() + "/elsewhere/x/y/keep.txt", "keep");
    makeDir(home.path() + "/outside");
    QFile::link(home.path() + "/outside", exportDir("2024-03-05", "link"));
    QFile::link(home.path() + "/elsewhere/x", home.dataRoot() + "/2024-03-06");
    const std::vector<std::pair<QString, int>> cases{
        {home.dataRoot() + "/2024-03-05", 1},         {home.dataRoot(), 1},
        {home.path() + "/elsewhere/x/y", 1},          {exportDir("2024-03-05", "link"), 1},
        {home.dataRoot() + "/2024-03-06/y", 1},       {exportDir("2024-03-05", "missing"), 1},
        {exportDir("2024-03-05", "P") + "/a.lmr", 1},
    };
    for (const auto &[path, status] : cases) {
        const test::CliResult result = runCli({"exports", "remove", path}, home);
        EXPECT_EQ(result.exitCode, status) << path.toStdString();
        EXPECT_FALSE(result.stdErr.isEmpty());
    }
    EXPECT_TRUE(QFile::exists(exportDir("2024-03-05", "P") + "/a.lmr"));
    EXPECT_TRUE(QFile::exists(home.path() + "/elsewhere/x/y/keep.txt"));
    EXPECT_TRUE(QFile::exists(home.path() + "/outside"));
    EXPECT_EQ(runCli({"exports", "remove"}, home).exitCode, 2);
}

TEST_F(StoreCommandsTest, StagingListsCopiesThatStillHoldRecordings) {
    EXPECT_EQ(runCli({"staging", "--json"}, home).stdOut, "[]\n");
    const QString copy = stagingRoot() + "/CARD-A/4a016000-a89d-11ee-8000-000000000000";
    writeFile(copy + "/REC_1.lmr", "12345");
    writeFile(copy + "/REC_2.lmr", "678");
    makeDir(stagingRoot() + "/CARD-A/emptied");

    test::CliResult result = runCli({"staging"}, home);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.stdOut, copy + "\tCARD-A\t2024-01-01T12:00:00Z\t2\t8\n");
    result = runCli({"staging", "--json"}, home);
    const QJsonArray copies = QJsonDocument::fromJson(result.stdOut.toUtf8()).array();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies[0].toObject()["path"].toString(), copy);
    EXPECT_EQ(copies[0].toObject()["recordings"].toInt(), 2);
    EXPECT_EQ(runCli({"staging", "extra"}, home).exitCode, 2);
}

} // namespace
} // namespace qorvin
