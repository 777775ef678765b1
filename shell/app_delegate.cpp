#include "app_delegate.h"

#include "main.h"
#include "shell_texts.h"
#include "ui_routing.h"
#include "update_controller.h"
#include "usb_added_source.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace qorvin::shell {

namespace {

const QString kUsbAddedLine = QStringLiteral("=== USB Added event");

AppDelegate::Hooks withDefaults(AppDelegate::Hooks hooks) {
    if (!hooks.exitProcess)
        hooks.exitProcess = [](int status) {
            std::fflush(nullptr);
            // At once, without an orderly shutdown: a running job's marker lock dies with the
            // process, so the history shows it as interrupted.
            ::_exit(status);
        };
    if (!hooks.printLine)
        hooks.printLine = [](const QString &line) { QTextStream(stdout) << line << Qt::endl; };
    return hooks;
}

} // namespace

AppDelegate::AppDelegate(QMainWindow &mainWindow, MessageChannels &channels,
                         UpdateController &updates, Hooks hooks, QObject *parent)
    : QObject(parent)
    , mainWindow_(&mainWindow)
    , hooks_(withDefaults(std::move(hooks)))
    , menu_(std::make_unique<QMenu>())
    , uiRouting_(std::make_unique<UiRouting>(channels)) {
    openMainWindowItem_ = menu_->addAction(QString(), this, &AppDelegate::openMainWindowHandler);
    checkForUpdatesMenuItem_ =
        menu_->addAction(QString(), &updates, &UpdateController::checkForUpdates);
    menu_->addSeparator();
    closeAppItem_ = menu_->addAction(QString(), this, &AppDelegate::closeAppHandler);
    retranslate();

    // Without a tray on this desktop the icon stays hidden; the menu is still built.
    statusBarItem_ = new QSystemTrayIcon(QIcon(QStringLiteral(":/assets/icons/BarIcon.png")), this);
    statusBarItem_->setContextMenu(menu_.get());
    statusBarItem_->setToolTip(QStringLiteral("Qorvin Researcher"));
    if (QSystemTrayIcon::isSystemTrayAvailable())
        statusBarItem_->show();
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::retranslate() {
    menu_->setTitle(QStringLiteral("Qorvin Researcher"));
    menu_->setAccessibleName(QStringLiteral("Qorvin Researcher"));
    openMainWindowItem_->setText(texts::openMainWindow());
    checkForUpdatesMenuItem_->setText(texts::checkForUpdates());
    closeAppItem_->setText(texts::closeApp());
}

void AppDelegate::openMainWindowHandler() {
    QMainWindow *window = mainWindow_;
    if (!window)
        return;
    // Placed afresh as at start-up, so it fits the screen it comes back on; a window already
    // shown keeps where the user put it and only comes to the front.
    if (!window->isVisible()) {
        showMainWindow(*window);
        return;
    }
    window->raise();
    window->activateWindow();
}

void AppDelegate::hideMainWindowHandler() {
    if (mainWindow_)
        mainWindow_->close();
}

void AppDelegate::closeAppHandler() {
    hooks_.exitProcess(0);
}

void AppDelegate::watchUsb(UsbAddedSource &source) {
    connect(&source, &UsbAddedSource::devicesAdded, this, &AppDelegate::onDevicesAdded);
}

void AppDelegate::onDevicesAdded(const QStringList &productNames) {
    hooks_.printLine(kUsbAddedLine);
    const bool windowVisible = mainWindow_ && mainWindow_->isVisible();
    if (!windowVisible)
        uiRouting_->sendExtractorHistory();
    openMainWindowHandler();
    for (const QString &name : productNames) {
        if (!name.isEmpty())
            hooks_.printLine(kUsbAddedLine + QStringLiteral("  ") + name);
    }
}

} // namespace qorvin::shell
