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

    try {
        co_await setup(SetupOptions{envPath});
    } catch (const StartupError &error) {
        AppLogger::instance().e(QStringLiteral("Start-up failed"), QString::fromUtf8(error.what()));
        co_return StartupOutcome{false, QString::fromUtf8(error.what())};
    }

    ServiceRegistry &registry = ServiceRegistry::instance();
    auto *root = new Qorvin(registry.get<PreferenceStore>());
    registry.get<NavigatorKey>().attach(root, root);
    window.setCentralWidget(root);
    co_return StartupOutcome{true, {}};
}

} // namespace qorvin
