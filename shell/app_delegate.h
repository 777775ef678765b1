#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QMainWindow;
class QMenu;
class QSystemTrayIcon;

namespace qorvin {
class MessageChannels;
}

namespace qorvin::shell {

class UiRouting;
class UpdateController;
class UsbAddedSource;

// The shell's duties around the main window: the tray icon and its menu, bringing the window
// back, ending the app, and opening the window when a USB device is plugged in (telling the
// app to show the extractor history when no window was visible).
class AppDelegate : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Ends the process at once with the given status.
        std::function<void(int)> exitProcess;
        // Writes one line to standard output.
        std::function<void(const QString &)> printLine;
    };

    AppDelegate(QMainWindow &mainWindow, MessageChannels &channels, UpdateController &updates,
                Hooks hooks = {}, QObject *parent = nullptr);
    ~AppDelegate() override;

    void openMainWindowHandler();
    void hideMainWindowHandler();
    void closeAppHandler();

    // One USB notification: several devices in it still make one event and one show.
    void onDevicesAdded(const QStringList &productNames);
    void watchUsb(UsbAddedSource &source);

    // Menu texts in the interface language in force.
    void retranslate();

    QMenu *statusMenu() const { return menu_.get(); }
    QSystemTrayIcon *statusBarItem() const { return statusBarItem_; }
    UiRouting *uiRouting() const { return uiRouting_.get(); }

private:
    QPointer<QMainWindow> mainWindow_;
    Hooks hooks_;
    std::unique_ptr<QMenu> menu_;
    QAction *openMainWindowItem_ = nullptr;
    QAction *checkForUpdatesMenuItem_ = nullptr;
    QAction *closeAppItem_ = nullptr;
    QSystemTrayIcon *statusBarItem_ = nullptr;
    std::unique_ptr<UiRouting> uiRouting_;
};

} // namespace qorvin::shell
