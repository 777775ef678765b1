#include "platform/linux/udev_recorder_port.h"

#include <QCoroTask>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(UdevRecorderChoice, RecorderFirstThenAnyAcmPort) {
    struct Case {
        const char *what;
        QList<TtyCandidate> candidates;
        QString expected;
    };
    const TtyCandidate console{"tty0", "", false};
    const TtyCandidate serial{"ttyS0", "", false};
    const TtyCandidate dongle{"ttyUSB0", "FT232R USB UART", true};
    const TtyCandidate modem{"ttyACM0", "Modem", true};
    const TtyCandidate recorder{"ttyACM1", "USB-DEV", true};
    const std::vector<Case> cases{
        {"nothing at all", {}, ""},
        {"only built-in and non-ACM ports", {console, serial, dongle}, ""},
        {"the recorder beside another ACM port", {modem, recorder, console}, "ttyACM1"},
        {"the recorder on a non-ACM name", {modem, {"ttyUSB3", "USB-DEV", true}}, "ttyUSB3"},
        {"no recorder: the first ACM port", {dongle, {"ttyACM2", "", true}, modem}, "ttyACM0"},
        {"numbers in numeric order", {{"ttyACM10", "", true}, {"ttyACM2", "", true}}, "ttyACM2"},
        {"two recorders: the lower number",
         {{"ttyACM9", "USB-DEV", true}, {"ttyACM3", "USB-DEV", true}},
         "ttyACM3"},
        {"product must match exactly",
         {{"ttyUSB1", "usb-dev", true}, {"ttyUSB2", "USB-DEV ", true}},
         ""},
        {"a product name without a USB parent does not count", {{"ttyS5", "USB-DEV", false}}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chooseRecorderTty(c.candidates), c.expected) << c.what;
}

TEST(UdevRecorderPort, AsksThisMachineAndNamesTheNode) {
    UdevRecorderPort port;
    // Whatever this machine has attached, the answer is a tty name or nothing.
    const QString tty = QCoro::waitFor(port.checktty());
    EXPECT_TRUE(tty.isEmpty() || tty.startsWith("tty")) << tty.toStdString();
    EXPECT_EQ(port.devicePath("ttyACM0"), "/dev/ttyACM0");
}

} // namespace
} // namespace qorvin
