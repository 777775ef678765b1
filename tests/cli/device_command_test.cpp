#include "support/simulated_recorder.h"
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
    const QJsonArray failingCpu{
        QJsonObject{{"command", "stat cpuinfo_stats"}, {"stderr", "Error: 5"}}};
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
         1,
         "",
         "the recorder did not answer"},
        {"an argument too many", {}, {"device", "now"}, 2, "", "usage: qorvin device"},
    };
    for (const Case &c : cases) {
        SimulatedRecorder recorder(c.recorder);
        test::IsolatedHome home;
        const test::CliResult result = test::runCli(c.arguments, home);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what << result.stdErr.toStdString();
        EXPECT_EQ(result.stdOut, c.stdOut) << c.what;
        EXPECT_TRUE(result.stdErr.contains(c.stdErrPart)) << c.what << result.stdErr.toStdString();
    }
}

} // namespace
} // namespace qorvin
