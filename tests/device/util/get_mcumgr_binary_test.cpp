#include "device/util/get_mcumgr_binary.h"
#include "device/util/mcumgr_command.h"
#include "platform/recorder_simulator.h"

#include "support/tools_on_path.h"

#include <QCoroTask>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(McumgrBinary, ChosenByWhatUnamePrints) {
    struct Case {
        QByteArray script;
        QString executable;
    };
    const std::vector<Case> cases{
        {"echo x86_64", "mcumgr_amd64"},
        {"echo arm64", "mcumgr_arm64"},
        {"printf '  arm64 \\n\\n'", "mcumgr_arm64"},
        {"echo aarch64", "mcumgr_arm64"},
        {"echo ARM64", "mcumgr_amd64"},
        {"true", "mcumgr_amd64"},
        // A uname that runs but fails still answers with what it printed.
        {"echo arm64; exit 3", "mcumgr_arm64"},
    };
    for (const Case &c : cases) {
        test::ToolsOnPath tools;
        tools.addScript("uname", "#!/bin/sh\n[ \"$*\" = -m ] || exit 64\n" + c.script + "\n");
        EXPECT_EQ(QCoro::waitFor(getMcumgrBinaryPath()), mcumgrToolsDir() + "/" + c.executable)
            << c.script.toStdString();
    }
}

TEST(McumgrBinary, WithoutUnameTheArmClientIsTaken) {
    test::ToolsOnPath tools;
    tools.hide("uname");
    EXPECT_EQ(QCoro::waitFor(getMcumgrBinaryPath()), mcumgrToolsDir() + "/mcumgr_arm64");
}

TEST(McumgrBinary, TheSimulatorStandsInOnlyWhileItsOptionIsSet) {
    ASSERT_FALSE(qEnvironmentVariableIsSet(kRecorderSimulatorVariable));
    EXPECT_NE(QCoro::waitFor(getMcumgrBinaryPath()), recorderSimulatorPath());
    qputenv(kRecorderSimulatorVariable, "/tmp/state.json");
    EXPECT_EQ(QCoro::waitFor(getMcumgrBinaryPath()), recorderSimulatorPath());
    qunsetenv(kRecorderSimulatorVariable);
    // Never under the shipped client's name, and never in the shipped tools folder.
    EXPECT_FALSE(recorderSimulatorPath().contains("mcumgr_"));
    EXPECT_FALSE(recorderSimulatorPath().startsWith(mcumgrToolsDir() + "/"));
}

TEST(McumgrConnection, FourArgumentsByPlainConcatenation) {
    EXPECT_EQ(connectionArguments("/dev/tty.usbmodem101"),
              (QStringList{"--conntype", "serial", "--connstring",
                           "dev=/dev/tty.usbmodem101,baud=115200"}));
    EXPECT_EQ(connectionArguments("/dev/tty.a b,baud=9600"),
              (QStringList{"--conntype", "serial", "--connstring",
                           "dev=/dev/tty.a b,baud=9600,baud=115200"}));
}

} // namespace
} // namespace qorvin
