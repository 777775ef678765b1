#include "main.h"

#include "app_logger.h"
#include "core/navigator_key.h"
#include "core/preference_store.h"
#include "core/service_registry.h"
#include "qorvin.h"
#include "router.h"
#include "service_setup.h"
#include "window_placement.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace qorvin {

void applyMainWindowOptions(QWidget &window) {
    const QSize wanted(kMainWindowWidth, kMainWindowHeight);
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.setMinimumSize(wanted);
        window.resize(wanted);
        return;
    }
    // The frame is known once the window manager has drawn one; until then a title bar is
    // assumed, so that a small screen still shows the whole window.
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    const QMargins frame =
        outer == inner ? kAssumedWindowFrame
                       : QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                  outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const WindowPlacement placement = placeWindow(wanted, screen->availableGeometry(), frame);
    window.setMinimumSize(placement.minimumSize);
    window.resize(placement.size);
    window.move(placement.framePosition);
}

void showMainWindow(QWidget &window) {
    applyMainWindowOptions(window);
    if (window.isMinimized())
        window.showNormal();
    window.show();
    // Once shown the real frame may be known; it decides whether the window still fits.
    if (const QScreen *screen = window.screen();
        screen && !screen->availableGeometry().contains(window.frameGeometry()))
        applyMainWindowOptions(window);
    window.raise();
    window.activateWindow();
}

QCoro::Task<StartupOutcome> main(QMainWindow &window, QString envPath, MessageChannels *channels) {
    // Showing the window is not waited for: it runs alongside the set-up.
    showMainWindow(window);

    // The failure is only noted inside the handler: GCC 12 corrupts the coroutine frame when a
    // coroutine returns from within a catch block.
    // Named, not a temporary: GCC 12 can destroy temporaries of a co_await expression twice.
    const SetupOptions options{.envPath = envPath,
                               .channels = channels,
                               .navigate = [](RootContext &root, const QString &location) {
                                   if (auto *screen = dynamic_cast<Qorvin *>(&root))
                                       screen->router().go(location);
                               }};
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
