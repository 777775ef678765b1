// The shell and the application together: start-up registers the login item and listens for
// routing events, so a device plugged in while the window is hidden opens the file management.
#include "app_delegate.h"
#include "auth/auth_bloc.h"
#include "core/message_channels.h"
#include "core/preference_store.h"
#include "core/service_registry.h"
#include "core/wait_for_task.h"
#include "l10n/s.h"
#include "login_item.h"
#include "login_item_channel.h"
#include "main.h"
#include "main_ui_window.h"
#include "qorvin.h"
#include "router.h"
#include "shell_texts.h"
#include "support/test_support.h"
#include "update_controller.h"
#include "usb_added_source.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace qorvin::shell {
namespace {

class ShellStartup : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceRegistry::instance().reset();
        QFile::remove(LoginItem::autostartFile());
        installLoginItemChannel(channels, loginItem);
        delegate.watchUsb(usb);
        test::writeFile(dir.filePath(QStringLiteral(".env")),
                        "BASEURL_GRAPHQL=http://127.0.0.1:1/graphql\n");
    }
    void TearDown() override {
        ServiceRegistry::instance().reset();
        QFile::remove(LoginItem::autostartFile());
    }
    Qorvin *root() const { return qobject_cast<Qorvin *>(window.centralWidget()); }

    QTemporaryDir dir;
    MessageChannels channels;
    LoginItem loginItem{QStringLiteral("/usr/bin/qorvin_researcher")};
    MainUiWindow window;
    UpdateController updates{QUrl(), QStringLiteral("1.0.0"), [](const UpdateCheckResult &) {}};
    AppDelegate delegate{window, channels, updates, {[](int) {}, [](const QString &) {}}};
    UsbAddedSource usb;
};

TEST_F(ShellStartup, APluggedDeviceWithTheWindowHiddenOpensTheFileManagement) {
    // Signed in (anonymously, so no server is asked): routing events may move the app.
    PreferenceStore().setBool(AuthBloc::anonymousLoginStorageKey, true);
    const StartupOutcome outcome =
        waitForTask(main(window, dir.filePath(QStringLiteral(".env")), &channels));
    ASSERT_TRUE(outcome.succeeded) << outcome.error.toStdString();
    EXPECT_TRUE(loginItem.isEnabled()) << "start-up turns start at login on";
    ASSERT_NE(root(), nullptr);
    const QString startLocation = root()->router().location();
    ASSERT_NE(startLocation, QStringLiteral("/auth/extractorHistory"));

    // With the window visible a plugged device changes no page.
    Q_EMIT usb.devicesAdded({QStringLiteral("USB-DEV")});
    EXPECT_EQ(root()->router().location(), startLocation);

    delegate.hideMainWindowHandler();
    Q_EMIT usb.devicesAdded({QStringLiteral("USB-DEV")});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(root()->router().location(), QStringLiteral("/auth/extractorHistory"));
}

TEST_F(ShellStartup, APluggedDeviceWhileSignedOutOnlyShowsTheWindow) {
    PreferenceStore().setBool(AuthBloc::anonymousLoginStorageKey, false);
    const StartupOutcome outcome =
        waitForTask(main(window, dir.filePath(QStringLiteral(".env")), &channels));
    ASSERT_TRUE(outcome.succeeded) << outcome.error.toStdString();
    ASSERT_NE(root(), nullptr);
    delegate.hideMainWindowHandler();
    Q_EMIT usb.devicesAdded({QStringLiteral("USB-DEV")});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(root()->router().location(), QStringLiteral("/auth"));
}

TEST_F(ShellStartup, TheTrayMenuFollowsTheInterfaceLanguage) {
    waitForTask(S::load(AppLocale::fromLanguageCode(QStringLiteral("de_CH"))));
    delegate.retranslate();
    const QList<QAction *> items = delegate.statusMenu()->actions();
    EXPECT_EQ(items[0]->text(), QStringLiteral("Hauptfenster öffnen"));
    EXPECT_EQ(items[3]->text(), QStringLiteral("App schliessen"));
    waitForTask(S::load(AppLocale::fromLanguageCode(QStringLiteral("fr_CH"))));
    delegate.retranslate();
    EXPECT_EQ(items[1]->text(), QStringLiteral("Rechercher des mises à jour"));
    waitForTask(S::load(AppLocale::fromLanguageCode(QStringLiteral("en_AU"))));
    delegate.retranslate();
    EXPECT_EQ(items[0]->text(), QStringLiteral("Open Main Window"));
}

} // namespace
} // namespace qorvin::shell
