/*
 * Writes small .lmr files with chosen header fields, runs the header command on them and checks
 * the printed fields or the reason for refusing. The first test reads the same file as JSON and as
 * plain text; the second goes through headers that must be turned down without printing anything
 * to standard output.
 */
#include "support/lmr_fixture.h"
#include "support/test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <limits>

namespace qorvin {
namespace {

// One processor id appears in two forms. cpuIdLong is all 64 bits as 16 hex digits, keeping the
// leading zero; cpuId is the low 32 bits in decimal, so 0x76543210 gives 1985229328. Both are
// compared as strings.
TEST(HeaderCommand, PrintsFieldsAndCpuIdForms) {
    test::IsolatedHome home;
    const QString path = home.path() + "/rec one.lmr";
    test::writeFile(path, test::lmrFile({"LMR1", 3, 0, 0x0EDCBA9876543210LL, 0xFF010203u},
                                        QByteArray(100, 'x')));

    const test::CliResult json = test::runCli({"header", path, "--json"}, home);
    ASSERT_EQ(json.exitCode, 0) << json.stdErr.toStdString();
    const QJsonObject fields = QJsonDocument::fromJson(json.stdOut.toUtf8()).object();
    EXPECT_EQ(fields["fileVersion"].toInt(), 3);
    EXPECT_EQ(fields["cpuIdLong"].toString(), "0EDCBA9876543210");
    EXPECT_EQ(fields["cpuId"].toString(), "1985229328");
    // Comes from 0xFF010203: the low three bytes give 1.2.3, and the top byte does not appear.
    EXPECT_EQ(fields["softwareVersion"].toString(), "1.2.3");
    EXPECT_EQ(fields["startTimeUtc"].toString(), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(fields["payloadAddress"].toInt(), 32);
    EXPECT_EQ(fields["payloadSize"].toInt(), 100);

    const test::CliResult text = test::runCli({"header", path}, home);
    ASSERT_EQ(text.exitCode, 0);
    EXPECT_TRUE(text.stdOut.contains("cpuIdLong: 0EDCBA9876543210\n")) << text.stdOut.toStdString();
}

// Each file breaks one rule: version 4 instead of 3, 15 bytes where the payload would start at 32,
// and the largest 64-bit start time, which no date can show.
TEST(HeaderCommand, RefusedHeadersExitOneWithAReason) {
    test::IsolatedHome home;
    const QString wrongVersion = home.path() + "/v4.lmr";
    test::writeFile(wrongVersion, test::lmrFile({"LMR1", 4, 0, 0, 0}) + QByteArray(16, 0));
    const QString truncated = home.path() + "/short.lmr";
    test::writeFile(truncated, QByteArray(15, 0));
    const QString farFuture = home.path() + "/far.lmr";
    test::writeFile(farFuture,
                    test::lmrFile({"LMR1", 3, std::numeric_limits<qint64>::max(), 0, 0}));

    // A file that is not there is an input that does not exist (2); one that is, but holds no
    // readable header, is a failure (1).
    const std::vector<std::tuple<QString, QString, int>> cases{
        {wrongVersion, "Wrong File version", 1},
        {truncated, "ends inside the header", 1},
        {farFuture, "start time (9223372036854775807 ms since 1970) is out of range", 1},
        {home.path() + "/absent.lmr", "absent.lmr", 2},
    };
    for (const auto &[path, reason, exitCode] : cases) {
        const test::CliResult result = test::runCli({"header", path}, home);
        EXPECT_EQ(result.exitCode, exitCode) << path.toStdString();
        EXPECT_TRUE(result.stdErr.contains(reason)) << result.stdErr.toStdString();
        // A script reading standard output must not get half a header, so the reason goes to
        // standard error alone.
        EXPECT_TRUE(result.stdOut.isEmpty());
    }
    EXPECT_EQ(test::runCli({"header"}, home).exitCode, 2);
}

} // namespace
} // namespace qorvin
