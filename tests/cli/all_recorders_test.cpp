#include "platform/recorder_port_override.h"
#include "support/simulated_recorder.h"
#include "support/smp_simulator.h"
#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using test::SimulatedRecorder;

// QORVIN_RECORDER_PORT naming several ports while it lives.
class PortsOverride {
public:
    explicit PortsOverride(const QStringList &ports) {
        qputenv(kRecorderPortVariable, ports.join(u',').toUtf8());
    }
    ~PortsOverride() { qunsetenv(kRecorderPortVariable); }
};

TEST(AllRecordersCommands, ListUpdateAndRecordEveryRecorder) {
    SimulatedRecorder first;
    test::changeRecorder(2, test::refusingUploads(2));
    test::SmpSimulator simulator(2);
    ASSERT_EQ(simulator.ports().size(), 2) << simulator.errors().toStdString();
    const PortsOverride ports(simulator.ports());
    test::IsolatedHome home;

    const test::CliResult listed = test::runCli({"device", "--all"}, home);
    EXPECT_EQ(listed.exitCode, 0) << listed.stdErr.toStdString();
    EXPECT_EQ(listed.stdOut, "connected: yes\nport: " + simulator.ports().at(0) +
                                 "\ncpu id: 3735928559\nvoltage: 4012 mV\nbattery: 80%\n"
                                 "current version: 1.1.0\nprevious version: 1.0.0\n\n"
                                 "connected: yes\nport: " +
                                 simulator.ports().at(1) +
                                 "\ncpu id: 3000000002\nvoltage: 4012 mV\nbattery: 80%\n"
                                 "current version: 1.1.0\nprevious version: 1.0.0\n");
    const test::CliResult json = test::runCli({"device", "--all", "--json"}, home);
    const QJsonArray all = QJsonDocument::fromJson(json.stdOut.toUtf8()).array();
    ASSERT_EQ(all.size(), 2) << json.stdOut.toStdString();
    EXPECT_EQ(all.at(1).toObject().value("cpuID").toString(), "3000000002");
    EXPECT_EQ(all.at(1).toObject().value("port").toString(), simulator.ports().at(1));

    QTemporaryDir dir;
    const QString image = dir.filePath("fw.bin");
    ASSERT_EQ(test::makeFirmwareImage(image, "2.0.0").size(), 64);
    const QString report = dir.filePath("session.csv");
    const test::CliResult updated =
        test::runCli({"firmware", "update", image, "--all", "--report", report}, home);
    EXPECT_EQ(updated.exitCode, 1) << updated.stdErr.toStdString();
    // Piped: each recorder's stages as plain lines, named by CPU id once it was read.
    EXPECT_TRUE(updated.stdOut.contains(simulator.ports().at(0) + ": Reading the recorder ...\n"))
        << updated.stdOut.toStdString();
    EXPECT_TRUE(updated.stdOut.contains("3735928559: Updating the firmware ...\n"));
    EXPECT_TRUE(updated.stdOut.contains("3735928559: Updating the firmware: done in "));
    EXPECT_TRUE(updated.stdOut.contains("3000000002: Updating the firmware: failed after "));
    EXPECT_TRUE(updated.stdOut.contains("3735928559: done\n"));
    EXPECT_TRUE(updated.stdOut.contains("3000000002: failed: the recorder refused the upload ("))
        << updated.stdOut.toStdString();
    EXPECT_TRUE(
        updated.stdErr.contains("1 of 2 updated; 3000000002: the recorder refused the upload ("))
        << updated.stdErr.toStdString();
    EXPECT_TRUE(updated.stdErr.contains("(rc 2)")) << updated.stdErr.toStdString();
    const QStringList rows =
        QString::fromUtf8(test::readFile(report)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows.at(1).startsWith("3735928559," + simulator.ports().at(0) + ",1.1.0,2.0.0,"))
        << rows.at(1).toStdString();
    EXPECT_TRUE(
        rows.at(2).startsWith("3000000002," + simulator.ports().at(1) + ",1.1.0,1.1.0,,,,failed,"))
        << rows.at(2).toStdString();

    const test::CliResult clocks = test::runCli({"device", "sync-clock", "--all", "--json"}, home);
    EXPECT_EQ(clocks.exitCode, 0) << clocks.stdErr.toStdString();
    const QStringList events = clocks.stdOut.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(events.isEmpty());
    const QJsonObject result = QJsonDocument::fromJson(events.last().toUtf8()).object();
    EXPECT_EQ(result.value("event").toString(), "result");
    EXPECT_TRUE(result.value("ok").toBool());
    EXPECT_EQ(result.value("summary").toString(), "2 of 2 had their clock set");
    EXPECT_EQ(result.value("recorders").toArray().size(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(events.first().toUtf8()).object().value("event"), "stage");
}

TEST(AllRecordersCommands, UsageAndNoRecorder) {
    SimulatedRecorder first;
    const PortsOverride ports({"/nonexistent/recorder-1", "/nonexistent/recorder-2"});
    test::IsolatedHome home;
    struct Case {
        const char *what;
        QStringList arguments;
        int exitCode;
        QString stdOut;
        QString stdErrPart;
    };
    const std::vector<Case> cases{
        {"nothing attached", {"device", "--all"}, 0, "connected: no\n", ""},
        {"nothing attached, as JSON", {"device", "--all", "--json"}, 0, "[]\n", ""},
        {"an action with nothing attached",
         {"device", "reset", "--all"},
         4,
         "",
         "No recorder is connected."},
        {"a report without --all", {"device", "reset", "--report", "r.csv"}, 2, "", "usage:"},
        {"a report without an action", {"device", "--all", "--report", "r.csv"}, 2, "", "usage:"},
        {"an unknown action", {"device", "wipe", "--all"}, 2, "", "unknown action: wipe"},
        {"rollback for all", {"firmware", "rollback", "--all"}, 2, "", "usage:"},
    };
    for (const Case &c : cases) {
        const test::CliResult result = test::runCli(c.arguments, home);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what << result.stdErr.toStdString();
        EXPECT_EQ(result.stdOut, c.stdOut) << c.what;
        EXPECT_TRUE(result.stdErr.contains(c.stdErrPart)) << c.what << result.stdErr.toStdString();
    }
}

} // namespace
} // namespace qorvin
