/*
 * Runs the `device` command as a child process against a simulated recorder and compares its
 * output and exit status with exact expectations. The first test gives every case a fresh recorder
 * and home, so no state passes between cases. The second names the simulator's port in an
 * environment variable, reads the recorder over SMP, and uses the recorder's own state and call
 * list to tell which way the requests went.
 */
#include "platform/recorder_port_override.h"
#include "support/simulated_recorder.h"
#include "support/smp_simulator.h"
#include "support/test_support.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using test::SimulatedRecorder;

TEST(DeviceCommand, WhatTheRecorderReports) {
    struct Case {
        const char *what;
        QJsonObject recorder;
        QStringList arguments;
        int exitCode;
        QString stdOut;
        QString stdErrPart;
    };
    // Makes a single question fail while the recorder stays attached, which has to end with 4 and
    // print nothing on stdout, not a partial report.
    const QJsonArray failingCpu{
        QJsonObject{{"command", "stat cpuinfo_stats"}, {"stderr", "Error: 5"}}};
    // A detached recorder is an answer, not an error: status 0 and "connected: no". The battery
    // follows from the voltage: 4012 mV reads as 80%, and 3650 mV as 20%. JSON keys come out in
    // alphabetical order, because QJsonObject sorts them.
    const std::vector<Case> cases{
        {"attached",
         {},
         {"device"},
         0,
         "connected: yes\nport: /dev/ttySIM0\ncpu id: 3735928559\n"
         "voltage: 4012 mV\nbattery: 80%\ncurrent version: 1.1.0\nprevious version: 1.0.0\n",
         ""},
        {"attached, as JSON",
         {{"supplyMv", 3650}},
         {"device", "--json"},
         0,
         "{\"battery\":\"20%\",\"connected\":true,\"cpuID\":\"3735928559\","
         "\"currentVersion\":\"1.1.0\",\"port\":\"/dev/ttySIM0\","
         "\"previousVersion\":\"1.0.0\",\"voltage\":3650}\n",
         ""},
        {"not attached", {{"attached", false}}, {"device"}, 0, "connected: no\n", ""},
        {"not attached, as JSON",
         {{"attached", false}},
         {"device", "--json"},
         0,
         "{\"connected\":false}\n",
         ""},
        {"a question it does not answer",
         {{"failures", failingCpu}},
         {"device"},
         4,
         "",
         "The recorder did not answer"},
        {"an argument too many", {}, {"device", "now"}, 2, "", "usage: qorvin device"},
    };
    for (const Case &c : cases) {
        SimulatedRecorder recorder(c.recorder);
        test::IsolatedHome home;
        const test::CliResult result = test::runCli(c.arguments, home);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what << result.stdErr.toStdString();
        EXPECT_EQ(result.stdOut, c.stdOut) << c.what;
        // An empty part is contained in any text, so cases that give "" leave stderr unchecked.
        EXPECT_TRUE(result.stdErr.contains(c.stdErrPart)) << c.what << result.stdErr.toStdString();
    }
}

// With no tool to run, the built-in client reads the recorder the simulator serves over SMP and
// the command prints the same lines; maintenance goes the same way.
TEST(DeviceCommand, TheNativeClientPrintsTheSameLines) {
    SimulatedRecorder recorder;
    test::SmpSimulator simulator;
    ASSERT_FALSE(simulator.port().isEmpty());
    qputenv(kRecorderPortVariable, simulator.port().toUtf8());
    test::IsolatedHome home;
    const test::CliResult device = test::runCli({"device", "--transport", "native"}, home);
    EXPECT_EQ(device.exitCode, 0) << device.stdErr.toStdString();
    EXPECT_EQ(device.stdOut, "connected: yes\nport: " + simulator.port() +
                                 "\ncpu id: 3735928559\nvoltage: 4012 mV\nbattery: 80%\n"
                                 "current version: 1.1.0\nprevious version: 1.0.0\n");
    const test::CliResult clock = test::runCli({"device", "sync-clock"}, home);
    EXPECT_EQ(clock.stdOut, "clock set\n") << clock.stdErr.toStdString();
    EXPECT_FALSE(recorder.state().value("clock").toString().isEmpty());
    // The clock was set in the recorder's state and yet no call was recorded, which shows that the
    // command went over the port and not through the tool.
    EXPECT_TRUE(recorder.calls().isEmpty());

    const test::CliResult unknown = test::runCli({"device", "--transport", "pigeon"}, home);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.stdErr.contains("unknown transport: pigeon"))
        << unknown.stdErr.toStdString();
    // The variable belongs to the whole test process and would otherwise carry over into later
    // tests.
    qunsetenv(kRecorderPortVariable);
}

} // namespace
} // namespace qorvin
