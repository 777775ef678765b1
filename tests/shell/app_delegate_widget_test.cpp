// The tray menu, bringing the window back, and what a plugged-in USB device does, with a test
// USB source and offscreen windows.
#include "app_delegate.h"
#include "core/message_channels.h"
#include "core/native_channels.h"
#include "main.h"
#include "main_ui_window.h"
#include "platform/usb_event_source.h"
#include "shell_texts.h"
#include "ui_routing.h"
#include "update_controller.h"
#include "usb_added_source.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace qorvin::shell {
namespace {

class AppDelegateTest : public ::testing::Test {
protected:
    AppDelegate::Hooks hooks() {
        return {[this](int status) { exitStatuses << status; },
                [this](const QString &line) { lines << line; }};
    }
    void listen() {
        channels.listen(kUiRoutingChannel, [this](const QVariant &event) { events << event; });
    }
    int topLevelWindowsShown() const {
        int shown = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            shown += widget->isVisible() && widget->isWindow() ? 1 : 0;
        return shown;
    }

    MessageChannels channels;
    MainUiWindow window;
    UpdateController updates{QUrl(), QStringLiteral("1.0.0"), [](const UpdateCheckResult &) {}};
    QList<int> exitStatuses;
    QStringList lines;
    QVariantList events;
    AppDelegate delegate{window, channels, updates, hooks()};
    UsbAddedSource usb;
};

const QVariant kExtractorHistory =
    QVariantMap{{QStringLiteral("route"), QStringLiteral("extractorHistory")}};
const QString kAdded = QStringLiteral("=== USB Added event");

TEST_F(AppDelegateTest, UsbAttachSendsOneEventOnlyWhenNoWindowIsVisibleAndSomebodyListens) {
    struct Case {
        const char *name;
        bool windowVisible;
        bool listening;
        bool cancelled;
        QStringList devices;
        int expectedEvents;
        QStringList expectedLines;
    };
    const std::vector<Case> cases{
        {"visible window",
         true,
         true,
         false,
         {QStringLiteral("Keyboard")},
         0,
         {kAdded, kAdded + QStringLiteral("  Keyboard")}},
        {"hidden window, listener",
         false,
         true,
         false,
         {QStringLiteral("USB-DEV")},
         1,
         {kAdded, kAdded + QStringLiteral("  USB-DEV")}},
        {"several devices, one of them unnamed",
         false,
         true,
         false,
         {QStringLiteral("USB-DEV"), QString(), QStringLiteral("Card Reader")},
         1,
         {kAdded, kAdded + QStringLiteral("  USB-DEV"), kAdded + QStringLiteral("  Card Reader")}},
        {"hidden window, nobody listens",
         false,
         false,
         false,
         {QStringLiteral("USB-DEV")},
         0,
         {kAdded, kAdded + QStringLiteral("  USB-DEV")}},
        {"listener cancelled",
         false,
         true,
         true,
         {QStringLiteral("USB-DEV")},
         0,
         {kAdded, kAdded + QStringLiteral("  USB-DEV")}},
    };
    // The device monitor, as the app has it, tells the shell's watcher.
    ManualUsbEventSource monitor;
    usb.listenTo(monitor);
    delegate.watchUsb(usb);
    for (const Case &c : cases) {
        channels.cancel(kUiRoutingChannel);
        events.clear();
        lines.clear();
        window.setVisible(c.windowVisible);
        if (c.listening)
            listen();
        if (c.cancelled)
            channels.cancel(kUiRoutingChannel);
        monitor.simulateUsbDevicesAdded(c.devices);
        EXPECT_EQ(events.size(), c.expectedEvents) << c.name;
        for (const QVariant &event : events)
            EXPECT_EQ(event, kExtractorHistory) << c.name;
        EXPECT_EQ(lines, c.expectedLines) << c.name;
        EXPECT_TRUE(window.isVisible()) << c.name << ": the window is shown";
        EXPECT_EQ(topLevelWindowsShown(), 1) << c.name;
        EXPECT_TRUE(exitStatuses.isEmpty());
    }

    // A card going into a reader that stays plugged in is no USB device: the watcher is silent.
    window.hide();
    listen();
    events.clear();
    lines.clear();
    monitor.simulateAttach();
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(window.isVisible());
}

// Brought back from the tray or by a plug-in, the window is placed as at start-up: cut to the
// screen's usable area and centred in it, never larger than the screen (this screen is smaller
// than the window's wanted 1400 x 900, as a 1366 x 768 laptop is).
TEST_F(AppDelegateTest, OpenMainWindowTwiceShowsOneWindowThatFitsTheScreen) {
    MainUiWindow atStartUp;
    showMainWindow(atStartUp);
    const QRect area = atStartUp.screen()->availableGeometry();
    ASSERT_LT(area.height(), 900) << "the test wants a screen the window does not fit";
    atStartUp.hide();

    // Moved and resized by the user, then closed to the tray.
    window.setMinimumSize(100, 100);
    window.setGeometry(area.x() - 40, area.y() - 60, 1400, 900);
    window.hide();
    delegate.openMainWindowHandler();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height();
    EXPECT_EQ(window.geometry(), atStartUp.geometry());
    EXPECT_EQ(window.minimumSize(), atStartUp.minimumSize());
    EXPECT_LE(std::abs(window.frameGeometry().center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(window.frameGeometry().center().y() - area.center().y()), 1);

    // A second use while it is visible only brings it forward; it is not moved or resized.
    window.move(window.pos() + QPoint(10, 10));
    const QRect placed = window.geometry();
    delegate.openMainWindowHandler();
    EXPECT_EQ(window.geometry(), placed);
    EXPECT_EQ(topLevelWindowsShown(), 1);
    delegate.hideMainWindowHandler();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(AppDelegateTest, TheTrayMenuHasItsItemsInOrderWithTheirActions) {
    QMenu *menu = delegate.statusMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction *> items = menu->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), texts::openMainWindow());
    EXPECT_EQ(items[1]->text(), texts::checkForUpdates());
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), texts::closeApp());

    window.hide();
    items[0]->trigger();
    EXPECT_TRUE(window.isVisible());
    items[3]->trigger();
    EXPECT_EQ(exitStatuses, QList<int>{0});
}

TEST_F(AppDelegateTest, ARoutingChannelHasOneListenerAtMost) {
    int first = 0;
    channels.listen(kUiRoutingChannel, [&first](const QVariant &) { ++first; });
    listen();
    window.hide();
    delegate.onDevicesAdded({});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(events.size(), 1);
}

} // namespace
} // namespace qorvin::shell
