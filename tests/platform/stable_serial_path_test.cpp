#include "platform/linux/stable_serial_path.h"

#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

// udev's by-id folder stands in as a folder of links to stand-in device nodes.
TEST(StableSerialPath, FindsTheLinkThatPointsAtTheNode) {
    QTemporaryDir dir;
    const QString nodes = dir.filePath("dev");
    const QString byId = dir.filePath("by-id");
    QDir().mkpath(nodes);
    QDir().mkpath(byId);
    for (const char *node : {"ttyACM0", "ttyACM1", "ttyACM2"})
        test::writeFile(nodes + "/" + node, "");
    QFile::link(nodes + "/ttyACM0", byId + "/usb-Other_Modem_77-if00");
    QFile::link(nodes + "/ttyACM1", byId + "/usb-Qorvin_USB-DEV_0042-if00");
    QFile::link(nodes + "/ttyACM1", byId + "/usb-Qorvin_USB-DEV_0042-if02");
    QFile::link(nodes + "/gone", byId + "/usb-Dangling-if00");

    const struct {
        QString node;
        QString expected;
    } cases[] = {
        {nodes + "/ttyACM1", byId + "/usb-Qorvin_USB-DEV_0042-if00"},
        {nodes + "/ttyACM0", byId + "/usb-Other_Modem_77-if00"},
        // No link, or no node: the node as given.
        {nodes + "/ttyACM2", nodes + "/ttyACM2"},
        {nodes + "/ttyACM9", nodes + "/ttyACM9"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stableSerialPath(c.node, byId), c.expected) << c.node.toStdString();
    EXPECT_EQ(stableSerialPath(nodes + "/ttyACM1", dir.filePath("no-such-folder")),
              nodes + "/ttyACM1");
}

TEST(StableSerialPath, TheRecordersOwnLinkComesFirst) {
    QTemporaryDir dir;
    const QString dev = dir.filePath("dev");
    const QString byId = dir.filePath("by-id");
    QDir().mkpath(dev);
    QDir().mkpath(byId);
    for (const char *node : {"ttyACM0", "ttyACM1", "ttyACM2"})
        test::writeFile(dev + "/" + node, "");
    // Two recorders, each with its own link; a third serial device with a by-id link only.
    QFile::link(dev + "/ttyACM0", dev + "/qorvin-recorder-0042");
    QFile::link(dev + "/ttyACM1", dev + "/qorvin-recorder-0043");
    QFile::link(dev + "/ttyACM1", byId + "/usb-Qorvin_USB-DEV_0043-if00");
    QFile::link(dev + "/ttyACM2", byId + "/usb-Other_Modem_77-if00");
    QFile::link(dev + "/ttyACM2", dev + "/other-link");
    const struct {
        QString node;
        QString expected;
    } cases[] = {
        {dev + "/ttyACM0", dev + "/qorvin-recorder-0042"},
        {dev + "/ttyACM1", dev + "/qorvin-recorder-0043"},
        {dev + "/ttyACM2", byId + "/usb-Other_Modem_77-if00"},
        {dev + "/ttyACM9", dev + "/ttyACM9"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recorderSerialPath(c.node, dev, byId), c.expected) << c.node.toStdString();
}

} // namespace
} // namespace qorvin
