#include "platform/linux/udev_recorder_port.h"
#include "platform/recorder_port_override.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>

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

TEST(UdevRecorderChoice, EveryRecorderInNameOrder) {
    struct Case {
        const char *what;
        QList<TtyCandidate> candidates;
        QStringList expected;
    };
    const TtyCandidate modem{"ttyACM0", "Modem", true};
    const std::vector<Case> cases{
        {"nothing", {}, {}},
        {"recorders only, other ACM ports left out",
         {{"ttyACM10", "USB-DEV", true}, modem, {"ttyACM2", "USB-DEV", true}},
         {"ttyACM2", "ttyACM10"}},
        {"no recorder by name: every ACM port",
         {{"ttyACM3", "", true}, modem, {"ttyUSB0", "", true}},
         {"ttyACM0", "ttyACM3"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chooseRecorderTtys(c.candidates), c.expected) << c.what;
}

TEST(RecorderPortOverride, SeveralPortsSeparatedByCommas) {
    EXPECT_EQ(recorderPortList(" /dev/pts/3, ,/tmp/a b,"), (QStringList{"/dev/pts/3", "/tmp/a b"}));
    QTemporaryDir dir;
    const QString first = dir.path() + "/first", second = dir.path() + "/second";
    test::writeFile(second, "");
    test::writeFile(first, "");
    // Two names of one node count once.
    QFile::link(second, dir.path() + "/second-link");
    const auto port = std::make_shared<OverriddenRecorderPort>(
        QStringList{dir.path() + "/gone", first, second, dir.path() + "/second-link"});
    EXPECT_EQ(QCoro::waitFor(port->checktty()), first);
    EXPECT_EQ(QCoro::waitFor(findRecorderPorts(port)), (QStringList{first, second}));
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
