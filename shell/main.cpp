#include "main.h"
#include "app_logger.h"
#include "core/app_paths.h"
#include "main_window.h"

#include <QApplication>
#include <QCoroTask>
#include <QMessageBox>
#include <QTextStream>
#include <QTimer>

namespace {

QCoro::Task<> start(qorvin::shell::MainWindow &window) {
    const qorvin::StartupOutcome outcome = co_await qorvin::main(window);
    if (outcome.succeeded)
        co_return;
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
    qorvin::AppLogger::installSinks({qorvin::AppPaths::logFile()});

    qorvin::shell::MainWindow window;
    // Started from the event loop so that a failing start-up can end it.
    QTimer::singleShot(0, &window, [&window] { start(window); });
    return app.exec();
}
