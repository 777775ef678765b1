#include "main.h"
#include "app_delegate.h"
#include "app_logger.h"
#include "config/env_choice.h"
#include "core/app_paths.h"
#include "core/message_channels.h"
#include "core/service_registry.h"
#include "files/file_work.h"
#include "login_item.h"
#include "login_item_channel.h"
#include "main_ui_window.h"
#include "platform/usb_event_source.h"
#include "qorvin.h"
#include "single_instance.h"
#include "startup_metrics.h"
#include "startup_notices.h"
#include "update_controller.h"
#include "usb_added_source.h"

#include <QApplication>
#include <QCoroTask>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <QTimer>

namespace {

QCoro::Task<> start(qorvin::shell::MainUiWindow &window, qorvin::MessageChannels &channels,
                    qorvin::shell::AppDelegate &delegate, qorvin::shell::UsbAddedSource &usbAdded,
                    bool reportStartup, bool signInFirst, QString envPath) {
    const qorvin::StartupOutcome outcome = co_await qorvin::main(window, envPath, &channels);
    if (outcome.succeeded) {
        // The app's device monitor tells of the USB devices plugged in, with their names.
        qorvin::ServiceRegistry &registry = qorvin::ServiceRegistry::instance();
        if (registry.isRegistered<qorvin::UsbEventSource>())
            usbAdded.listenTo(registry.get<qorvin::UsbEventSource>());
        if (auto *root = qobject_cast<qorvin::Qorvin *>(window.centralWidget())) {
            QObject::connect(root, &qorvin::Qorvin::localeApplied, &delegate,
                             &qorvin::shell::AppDelegate::retranslate);
            qorvin::shell::showStartupNotices(*root);
        }
        delegate.retranslate();
        using Idle = qorvin::shell::StartupMetrics::Idle;
        new qorvin::shell::StartupMetrics(window.centralWidget(), reportStartup,
                                          signInFirst ? Idle::afterSignIn : Idle::asStarted,
                                          &window);
        co_return;
    }
    const QString text = QStringLiteral("Qorvin Researcher cannot start.\n\n") + outcome.error;
    QTextStream(stderr) << text << Qt::endl;
    // Without a display there is nobody to click the dialog away.
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        QMessageBox::critical(&window, QStringLiteral("Qorvin Researcher"), text);
    QCoreApplication::exit(1);
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    qorvin::AppPaths::configureApplicationIdentity();
    // The installed desktop entry's name, so desktops match the window to its icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("qorvin-researcher"));
    qorvin::AppLogger::installSinks({qorvin::AppPaths::logFile()});
    // Imports and downloads never take the core the window's event loop needs.
    qorvin::leaveACoreToTheInterface();
    // --report-startup prints the start-up time and idle memory, then ends the app; being a
    // measurement, it runs beside a running app instead of handing over to it.
    const bool reportStartup = app.arguments().contains(QStringLiteral("--report-startup"));
    // --report-startup --sign-in takes the idle measure after signing in.
    const bool signInFirst = reportStartup && app.arguments().contains(QStringLiteral("--sign-in"));

    // Another configuration file: --env FILE or QORVIN_ENV_FILE (development builds, tests).
    QStringList arguments = app.arguments();
    const QString envPath = qorvin::takeEnvPath(arguments);

    qorvin::shell::SingleInstance instance;
    if (!reportStartup && !instance.claim())
        return 0;
    // With a tray icon, closing the window keeps the app (and its jobs) running; the menu
    // brings the window back. Without one, closing the window ends the app as usual.
    app.setQuitOnLastWindowClosed(!QSystemTrayIcon::isSystemTrayAvailable());

    qorvin::MessageChannels channels;
    const qorvin::shell::LoginItem loginItem(QCoreApplication::applicationFilePath());
    qorvin::shell::installLoginItemChannel(channels, loginItem);

    qorvin::shell::MainUiWindow window;
    qorvin::shell::UpdateController updates(qorvin::shell::UpdateController::builtInFeed(),
                                            QStringLiteral(QORVIN_VERSION));
    qorvin::shell::AppDelegate delegate(window, channels, updates);
    // USB attach events reach the delegate through this source.
    qorvin::shell::UsbAddedSource usbAdded;
    delegate.watchUsb(usbAdded);
    QObject::connect(&instance, &qorvin::shell::SingleInstance::activationRequested, &delegate,
                     &qorvin::shell::AppDelegate::openMainWindowHandler);
    if (!reportStartup)
        updates.scheduleBackgroundCheck();

    // Started from the event loop so that a failing start-up can end it.
    QTimer::singleShot(0, &window, [&] {
        start(window, channels, delegate, usbAdded, reportStartup, signInFirst, envPath);
    });
    return app.exec();
}
