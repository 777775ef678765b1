// The login item as the shell keeps it (an XDG autostart entry in the test's own home) and the
// "login_item" channel that the application calls.
#include "core/message_channels.h"
#include "core/native_channels.h"
#include "login_item.h"
#include "login_item_channel.h"
#include "shell/log_capture.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace qorvin::shell {
namespace {

class LoginItemChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(LoginItem::autostartFile());
        QDir(QFileInfo(LoginItem::autostartFile()).absolutePath()).removeRecursively();
        installLoginItemChannel(channels, item);
    }
    void TearDown() override { SetUp(); }
    bool registered() const { return QFileInfo(LoginItem::autostartFile()).isFile(); }

    LoginItem item{QStringLiteral("/opt/Qorvin Researcher/bin/qorvin_researcher")};
    MessageChannels channels;
};

TEST_F(LoginItemChannelTest, SetEnabledChangesTheItemOnlyForAMapWithABoolean) {
    struct Case {
        const char *name;
        bool registeredBefore;
        QVariant arguments;
        bool registeredAfter;
    };
    const QString key = QStringLiteral("setEnabledValue");
    const std::vector<Case> cases{
        {"on", false, QVariantMap{{key, true}}, true},
        {"off", true, QVariantMap{{key, false}}, false},
        {"off while not registered", false, QVariantMap{{key, false}}, false},
        {"a bare boolean", false, QVariant(true), false},
        {"a bare false keeps it", true, QVariant(false), true},
        {"no arguments", true, QVariant(), true},
        {"map without the key", true, QVariantMap{{QStringLiteral("other"), false}}, true},
        {"text instead of a boolean", true, QVariantMap{{key, QStringLiteral("false")}}, true},
    };
    for (const Case &c : cases) {
        item.setEnabled(c.registeredBefore);
        ASSERT_EQ(registered(), c.registeredBefore) << c.name;
        QVariant reply = QStringLiteral("unset");
        EXPECT_NO_THROW(reply = channels.invokeMethod(
                            kLoginItemChannel, QStringLiteral("loginItemSetEnabled"), c.arguments))
            << c.name;
        EXPECT_FALSE(reply.isValid()) << c.name << " replies null";
        EXPECT_EQ(registered(), c.registeredAfter) << c.name;
        EXPECT_EQ(channels.invokeMethod(kLoginItemChannel, QStringLiteral("loginItemIsEnabled")),
                  QVariant(c.registeredAfter))
            << c.name;
    }
}

TEST_F(LoginItemChannelTest, OtherMethodNamesAreNotImplemented) {
    for (const QString &method :
         {QStringLiteral("loginItemIsenabled"), QStringLiteral("LoginItemIsEnabled"),
          QStringLiteral("loginItemSetenabled"), QString()}) {
        try {
            channels.invokeMethod(kLoginItemChannel, method, QVariantMap{});
            ADD_FAILURE() << method.toStdString() << " answered";
        } catch (const ChannelError &error) {
            EXPECT_EQ(error.code(), QStringLiteral("MissingPluginException"));
        }
    }
    EXPECT_FALSE(registered());
}

TEST_F(LoginItemChannelTest, AFailureIsLoggedAndTheReplyIsStillNull) {
    // A file where the autostart folder belongs: the entry cannot be written.
    test::writeFile(QFileInfo(LoginItem::autostartFile()).absolutePath(), "not a folder");
    test::LogCapture log;
    const QVariant reply =
        channels.invokeMethod(kLoginItemChannel, QStringLiteral("loginItemSetEnabled"),
                              QVariantMap{{QStringLiteral("setEnabledValue"), true}});
    EXPECT_FALSE(reply.isValid());
    EXPECT_FALSE(registered());
    ASSERT_FALSE(log.messages().isEmpty());
    EXPECT_TRUE(
        log.messages().first().startsWith(QStringLiteral("Failed to enable launch at login: ")))
        << log.messages().first().toStdString();
    QFile::remove(QFileInfo(LoginItem::autostartFile()).absolutePath());
}

TEST_F(LoginItemChannelTest, StartingTheAppWritesTheEntryOnceAndNeverTwice) {
    registerAppToRunAtStartup(channels);
    ASSERT_TRUE(registered());
    EXPECT_TRUE(test::readFile(LoginItem::autostartFile()).contains("Exec="));
    // The user's own edit of the entry survives every later start.
    test::writeFile(LoginItem::autostartFile(), "[Desktop Entry]\nHidden=false\n");
    registerAppToRunAtStartup(channels);
    registerAppToRunAtStartup(channels);
    EXPECT_EQ(test::readFile(LoginItem::autostartFile()),
              QByteArray("[Desktop Entry]\nHidden=false\n"));
}

TEST(LoginItemEntry, TheProgramPathIsQuotedSoItStartsUnchanged) {
    struct Case {
        QString program;
        QString exec;
    };
    const std::vector<Case> cases{
        {QStringLiteral("/usr/bin/qorvin_researcher"),
         QStringLiteral("Exec=\"/usr/bin/qorvin_researcher\"")},
        {QStringLiteral("/opt/My Apps/qorvin"), QStringLiteral("Exec=\"/opt/My Apps/qorvin\"")},
        // Quote, backtick, dollar and backslash are escaped, and the backslash doubled again
        // for the string value; a percent sign is doubled so it is no field code.
        {QStringLiteral("/opt/a\"b`c$d\\e%f/q"),
         QStringLiteral("Exec=\"/opt/a\\\\\"b\\\\`c\\\\$d\\\\\\\\e%%f/q\"")},
    };
    for (const Case &c : cases) {
        const std::optional<QString> entry = LoginItem::desktopEntry(c.program);
        ASSERT_TRUE(entry) << c.program.toStdString();
        EXPECT_TRUE(entry->split(u'\n').contains(c.exec)) << c.program.toStdString() << "\n"
                                                          << entry->toStdString();
    }
    // A line break would start a new key of the entry: refused, and nothing is written.
    EXPECT_FALSE(LoginItem::desktopEntry(QStringLiteral("/opt/x\nExec=/bin/evil")));
    const LoginItem broken(QStringLiteral("/opt/x\nExec=/bin/evil"));
    test::LogCapture log;
    EXPECT_TRUE(broken.setEnabled(true));
    EXPECT_FALSE(broken.isEnabled());
}

} // namespace
} // namespace qorvin::shell
