#include "platform/macos/get_device_tty.h"
#include "platform/macos/ioreg_recorder_port.h"

#include "support/console_capture.h"
#include "support/test_support.h"
#include "support/tools_on_path.h"
#include "test_paths.h"

#include <QCoroTask>
#include <QFile>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

QString fixture(const char *name) {
    return QString::fromUtf8(
        test::readFile(QStringLiteral(QORVIN_FIXTURES_DIR "/ioreg/") + QLatin1String(name)));
}

// A property list around `entries`, in the form `ioreg -a` prints.
QString plist(const QString &entries) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<plist version=\"1.0\"><array><dict>") +
           entries + QStringLiteral("</dict></array></plist>\n");
}

TEST(DeviceTtyReaders, RealIoregOutput) {
    EXPECT_EQ(getDeviceTty(fixture("usb_dev.xml")), "usbmodem101");
    // Bluetooth's port comes first in the listing and usbmodem1A is no numbered modem.
    EXPECT_EQ(getDeviceTty(fixture("serial_clients.xml")), "Bluetooth-Incoming-Port");
    EXPECT_EQ(getNumericModemTty(fixture("serial_clients.xml")), "usbmodem14201");
}

TEST(DeviceTtyReaders, WhichValueIsTaken) {
    struct Case {
        const char *what;
        QString xml;
        QString deviceTty;
        QString numericModemTty;
    };
    const std::vector<Case> cases{
        {"empty text", QString(), "", ""},
        {"no IOTTYDevice key", plist("<key>IOTTYBaseName</key><string>usbmodem</string>"), "", ""},
        {"first key's value is no string, a later one is",
         plist("<key>IOTTYDevice</key><integer>5</integer>"
               "<key>IOTTYDevice</key><string>usbmodem7</string>"),
         "usbmodem7", "usbmodem7"},
        {"key with nothing after it", plist("<key>IOTTYDevice</key>"), "", ""},
        {"several recorders: the first in document order wins",
         plist("<key>IOTTYDevice</key><string>usbmodem3</string>"
               "<key>IOTTYDevice</key><string>usbmodem1</string>"),
         "usbmodem3", "usbmodem3"},
        {"first query takes any value, fallback only numbered modems",
         plist("<key>IOTTYDevice</key><string>usbmodem1A</string>"
               "<key>IOTTYDevice</key><string>usbmodem</string>"
               "<key>IOTTYDevice</key><string>usbmodem12\n</string>"
               "<key>IOTTYDevice</key><string>usbmodem٣</string>"
               "<key>IOTTYDevice</key><string>usbmodem42</string>"),
         "usbmodem1A", "usbmodem42"},
        {"key text made of pieces, comments and entities",
         plist("<key>IOTTY<!-- x -->Dev<![CDATA[ice]]></key>"
               "<!-- between --><string>usb&#109;odem9</string>"),
         "usbmodem9", "usbmodem9"},
        {"nested key inside another key's text is still a key",
         plist("<key>outer<key>IOTTYDevice</key><string>usbmodem5</string></key>"), "usbmodem5",
         "usbmodem5"},
        {"a key that only contains the name", plist("<key> IOTTYDevice</key><string>x</string>"),
         "", ""},
        {"value element of another name", plist("<key>IOTTYDevice</key><data>dXNi</data>"), "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(getDeviceTty(c.xml), c.deviceTty) << c.what;
        EXPECT_EQ(getNumericModemTty(c.xml), c.numericModemTty) << c.what;
    }
}

TEST(DeviceTtyReaders, SeveralRecordersInDocumentOrder) {
    const QString xml = plist("<key>IOTTYDevice</key><string>usbmodem3</string>"
                              "<key>IOTTYDevice</key><integer>4</integer>"
                              "<key>IOTTYDevice</key><string>usbmodem1A</string>"
                              "<key>IOTTYDevice</key><string>usbmodem1</string>");
    EXPECT_EQ(getDeviceTtys(xml), (QStringList{"usbmodem3", "usbmodem1A", "usbmodem1"}));
    EXPECT_EQ(getNumericModemTtys(xml), (QStringList{"usbmodem3", "usbmodem1"}));
    EXPECT_EQ(getDeviceTtys(fixture("serial_clients.xml")).first(),
              getDeviceTty(fixture("serial_clients.xml")));
    EXPECT_TRUE(getDeviceTtys(QString()).isEmpty());
    EXPECT_THROW(getDeviceTtys("<plist>"), PropertyListError);
}

TEST(DeviceTtyReaders, TextThatIsNoXmlDocumentThrows) {
    const QStringList broken{
        "not xml at all",
        "<plist><array><dict><key>IOTTYDevice</key><string>usbmodem1</string></dict>",
        "<plist><key>IOTTYDevice</key><string>usbmodem1</plist>",
        "<plist>&undefined;</plist>",
    };
    for (const QString &xml : broken) {
        EXPECT_THROW(getDeviceTty(xml), PropertyListError) << xml.toStdString();
        EXPECT_THROW(getNumericModemTty(xml), PropertyListError) << xml.toStdString();
    }
}

TEST(DeviceTtyReaders, DeepNestingDoesNotExhaustTheStack) {
    const int depth = 200000;
    const QString xml = QStringLiteral("<plist>") + QStringLiteral("<a>").repeated(depth) +
                        QStringLiteral("<key>IOTTYDevice</key><string>usbmodem1</string>") +
                        QStringLiteral("</a>").repeated(depth) + QStringLiteral("</plist>");
    EXPECT_EQ(getDeviceTty(xml), "usbmodem1");
}

// A fixture `ioreg` that prints a file per query and notes each call's arguments.
class IoregTool : public ::testing::Test {
protected:
    void SetUp() override {
        tools.addScript("ioreg", "#!/bin/sh\n"
                                 "dir=" +
                                     test::shellQuoted(tools.path()) +
                                     "\n"
                                     "printf '%s\\n' \"$*\" >> \"$dir/calls\"\n"
                                     "case \"$*\" in\n"
                                     "  '-r -c IOUSBDevice -l -n USB-DEV -a') f=usb ;;\n"
                                     "  '-r -c IOSerialBSDClient -a') f=serial ;;\n"
                                     "  *) exit 64 ;;\n"
                                     "esac\n"
                                     "[ -f \"$dir/$f.fail\" ] && exit 1\n"
                                     "[ -f \"$dir/$f\" ] && cat \"$dir/$f\"\n"
                                     "exit 0\n");
    }
    void answer(const QString &query, const QByteArray &output) {
        test::writeFile(tools.path() + u'/' + query, output);
    }
    QStringList calls() const {
        return QString::fromUtf8(test::readFile(tools.path() + "/calls"))
            .split(u'\n', Qt::SkipEmptyParts);
    }

    test::ToolsOnPath tools;
    IoregRecorderPort port;
    const QString usbQuery = QStringLiteral("-r -c IOUSBDevice -l -n USB-DEV -a");
    const QString serialQuery = QStringLiteral("-r -c IOSerialBSDClient -a");
};

TEST_F(IoregTool, TheUsbDeviceQueryAnswersFirst) {
    answer("usb", test::readFile(QORVIN_FIXTURES_DIR "/ioreg/usb_dev.xml"));
    answer("serial", test::readFile(QORVIN_FIXTURES_DIR "/ioreg/serial_clients.xml"));
    EXPECT_EQ(QCoro::waitFor(port.checktty()), "usbmodem101");
    EXPECT_EQ(calls(), QStringList{usbQuery});
    EXPECT_EQ(port.devicePath("usbmodem101"), "/dev/tty.usbmodem101");
}

TEST_F(IoregTool, FallsBackWhenTheFirstQueryGivesNothingUsable) {
    struct Case {
        const char *what;
        QByteArray usbOutput;
        bool usbFails;
    };
    const std::vector<Case> cases{
        {"empty output", "", false},
        {"no IOTTYDevice", plist("<key>IOClass</key><string>x</string>").toUtf8(), false},
        {"not well-formed", "<plist><array>", false},
        {"malformed UTF-8", "<plist><key>IOTTYDevice</key><string>\xff\xfe</string></plist>",
         false},
        // The exit code is not looked at: output is output.
        {"non-zero exit with nothing printed", "", true},
    };
    answer("serial", test::readFile(QORVIN_FIXTURES_DIR "/ioreg/serial_clients.xml"));
    for (const Case &c : cases) {
        QFile::remove(tools.path() + "/calls");
        QFile::remove(tools.path() + "/usb.fail");
        answer("usb", c.usbOutput);
        if (c.usbFails)
            answer("usb.fail", "");
        test::ConsoleCapture console;
        EXPECT_EQ(QCoro::waitFor(port.checktty()), "usbmodem14201") << c.what;
        EXPECT_EQ(calls(), (QStringList{usbQuery, serialQuery})) << c.what;
        EXPECT_EQ(console.count("Error checking for device"), 0) << c.what;
    }
}

TEST_F(IoregTool, ListsEveryRecorderOfTheQueryThatAnswers) {
    answer("usb", plist("<key>IOTTYDevice</key><string>usbmodem101</string>"
                        "<key>IOTTYDevice</key><string>usbmodem201</string>")
                      .toUtf8());
    EXPECT_EQ(QCoro::waitFor(port.checkttys()), (QStringList{"usbmodem101", "usbmodem201"}));
    EXPECT_EQ(QCoro::waitFor(port.checktty()), "usbmodem101");
    answer("usb", "");
    answer("serial", test::readFile(QORVIN_FIXTURES_DIR "/ioreg/serial_clients.xml"));
    EXPECT_EQ(QCoro::waitFor(port.checkttys()), QStringList{"usbmodem14201"});
}

TEST_F(IoregTool, AFailingFallbackIsReportedAndGivesNoDevice) {
    answer("usb", "");
    answer("serial", "<plist><array>");
    test::ConsoleCapture console;
    EXPECT_EQ(QCoro::waitFor(port.checktty()), "");
    EXPECT_EQ(console.count("Error checking for device"), 1);
}

TEST_F(IoregTool, NoIoregAtAllGivesNoDevice) {
    tools.hide("ioreg");
    test::ConsoleCapture console;
    EXPECT_EQ(QCoro::waitFor(port.checktty()), "");
    EXPECT_EQ(console.count("Error checking for device"), 1);
}

} // namespace
} // namespace qorvin
