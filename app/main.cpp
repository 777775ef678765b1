#include "main.h"

#include "app_logger.h"
#include "core/navigator_key.h"
#include "core/preference_store.h"
#include "core/service_registry.h"
#include "qorvin.h"
#include "service_setup.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace qorvin {

void applyMainWindowOptions(QWidget &window) {
    const QSize size(kMainWindowWidth, kMainWindowHeight);
    window.setMinimumSize(size);
    window.resize(size);
    if (const QScreen *screen =
            window.screen() ? window.screen() : QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size);
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

QCoro::Task<StartupOutcome> main(QMainWindow &window, QString envPath) {
    // Showing the window is not waited for: it runs alongside the set-up.
    applyMainWindowOptions(window);
    if (window.isMinimized())
        window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();

    // The failure is only noted inside the handler: GCC 12 corrupts the coroutine frame when a
    // coroutine returns from within a catch block.
    // Named, not a temporary: GCC 12 can destroy temporaries of a co_await expression twice.
    const SetupOptions options{envPath};
    QString failure;
    try {
        co_await setup(options);
    } catch (const StartupError &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isEmpty()) {
        AppLogger::instance().e(QStringLiteral("Start-up failed"), failure);
        StartupOutcome failed{false, failure};
        co_return failed;
    }

    ServiceRegistry &registry = ServiceRegistry::instance();
    auto *root = new Qorvin(registry.get<PreferenceStore>());
    registry.get<NavigatorKey>().attach(root, root);
    window.setCentralWidget(root);
    StartupOutcome attached{true, {}};
    co_return attached;
}

} // namespace qorvin
