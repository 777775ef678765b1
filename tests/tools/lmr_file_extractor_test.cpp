#include "jobs/analysis_job_cubit.h"
#include "jobs/job_wait.h"
#include "jobs/jobs_cubit.h"
#include "support/job_test_support.h"
#include "support/lmr_fixture.h"
#include "support/test_support.h"
#include "test_paths.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using test::entriesOf;
using test::readFile;
using test::writeFile;

struct ToolResult {
    int exitCode = -1;
    QString stdErr;
};

ToolResult runTool(const QStringList &arguments) {
    QProcess process;
    process.start(QStringLiteral(QORVIN_BUILD_TOOLS_DIR "/lmr_file_extractor_v020"), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

class ExtractorToolTest : public ::testing::Test {
protected:
    void SetUp() override { exportDir = dir.path() + "/data/2024-06-01/P \"01\", one"; }
    QTemporaryDir dir;
    QString exportDir;
};

TEST_F(ExtractorToolTest, ReportsEveryRecordingInCsvAndJson) {
    writeFile(exportDir + "/b.lmr",
              test::lmrFile({"LMR1", 3, 1718000000123LL, 0x0EDCBA9876543210LL, 0x00010203u},
                            QByteArray(1000, 'p')));
    writeFile(exportDir + "/a,1.lmr", test::lmrFile({"LMR1", 1, 0, 0, 0}));
    writeFile(exportDir + "/notes.txt", "ignored");

    const ToolResult result = runTool({exportDir});
    EXPECT_EQ(result.exitCode, 0) << result.stdErr.toStdString();
    EXPECT_EQ(entriesOf(exportDir),
              (QStringList{"a,1.lmr", "b.lmr", "notes.txt", "report.csv", "report.json"}));

    const QList<QByteArray> rows = readFile(exportDir + "/report.csv").split('\n');
    ASSERT_GE(rows.size(), 3);
    EXPECT_TRUE(rows[0].startsWith("file_name,file_version,start_time_utc"));
    EXPECT_TRUE(rows[1].startsWith("\"a,1.lmr\",1,1970-01-01T00:00:00.000Z,")) << rows[1].data();
    EXPECT_TRUE(rows[2].startsWith("b.lmr,3,2024-06-10T06:13:20.123Z,")) << rows[2].data();
    EXPECT_TRUE(rows[2].trimmed().endsWith(",0EDCBA9876543210,1985229328,1.2.3,1000"))
        << rows[2].data();

    const QJsonArray recordings =
        QJsonDocument::fromJson(readFile(exportDir + "/report.json"))["recordings"].toArray();
    ASSERT_EQ(recordings.size(), 2);
    const QJsonObject b = recordings[1].toObject();
    EXPECT_EQ(b["fileName"].toString(), "b.lmr");
    EXPECT_EQ(b["cpuIdLong"].toString(), "0EDCBA9876543210");
    EXPECT_EQ(b["cpuId"].toString(), "1985229328");
    EXPECT_EQ(b["softwareVersion"].toString(), "1.2.3");
    EXPECT_EQ(b["payloadSizeBytes"].toInt(), 1000);
    EXPECT_EQ(QDateTime::fromString(b["startTimeLocal"].toString(), Qt::ISODateWithMs)
                  .toMSecsSinceEpoch(),
              1718000000123LL);
}

TEST_F(ExtractorToolTest, BadRecordingsGetOneLineEachAfterTheGoodOnesAreReported) {
    writeFile(exportDir + "/good.lmr", test::lmrFile({"LMR1", 2, 0, 7, 0}));
    writeFile(exportDir + "/short.lmr", QByteArray(15, 0));
    writeFile(exportDir + "/v9.lmr", test::lmrFile({"LMR1", 9, 0, 0, 0}) + QByteArray(16, 0));

    const ToolResult result = runTool({exportDir});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.stdErr, "short.lmr: the file ends inside the header\n"
                             "v9.lmr: Wrong File version\n");
    const QJsonObject report =
        QJsonDocument::fromJson(readFile(exportDir + "/report.json")).object();
    EXPECT_EQ(report["recordings"].toArray().size(), 1);
    EXPECT_EQ(report["refused"].toArray().size(), 2);
    EXPECT_FALSE(QFile::exists(exportDir + "/.3"));
}

TEST_F(ExtractorToolTest, WrongUsageAndMissingExports) {
    EXPECT_EQ(runTool({}).exitCode, 2);
    EXPECT_EQ(runTool({"a", "b"}).exitCode, 2);
    const ToolResult missing = runTool({dir.path() + "/nothing"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.stdErr.contains("Not a directory"));
    test::makeDir(exportDir);
    const ToolResult empty = runTool({exportDir});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.stdErr.contains("No .lmr files found"));
}

TEST_F(ExtractorToolTest, IsTheAnalysisJobsDefaultProgram) {
    test::installRegistry(dir.path() + "/settings.conf");
    writeFile(exportDir + "/a.lmr", test::lmrFile({"LMR1", 3, 0, 1, 0}));
    writeFile(exportDir + "/bad.lmr", QByteArray(3, 0));
    JobsCubit jobs;
    AnalysisJobCubit *job = jobs.analyze({exportDir});
    EXPECT_EQ(QCoro::waitFor(waitForEnd(job)),
              JobState::failed(
                  QStringLiteral("Analysis failed\nbad.lmr: the file ends inside the header\n")));

    QFile::remove(exportDir + "/bad.lmr");
    job = jobs.analyze({exportDir});
    EXPECT_EQ(QCoro::waitFor(waitForEnd(job)), JobState::completed());
    EXPECT_EQ(entriesOf(exportDir), (QStringList{"a.lmr", "report.csv", "report.json"}));
}

} // namespace
} // namespace qorvin
