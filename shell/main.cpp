#include "main.h"
#include "app_logger.h"
#include "config/env_choice.h"
#include "core/app_paths.h"
#include "main_window.h"
#include "startup_metrics.h"

#include <QApplication>
#include <QCoroTask>
#include <QMessageBox>
#include <QTextStream>
#include <QTimer>

namespace {

QCoro::Task<> start(qorvin::shell::MainWindow &window, bool reportStartup, QString envPath) {
    const qorvin::StartupOutcome outcome = co_await qorvin::main(window, envPath);
    if (outcome.succeeded) {
        new qorvin::shell::StartupMetrics(window.centralWidget(), reportStartup, &window);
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
    qorvin::AppLogger::installSinks({qorvin::AppPaths::logFile()});
    // --report-startup prints the start-up time and idle memory, then ends the app.
    const bool reportStartup = app.arguments().contains(QStringLiteral("--report-startup"));

    // Another configuration file: --env FILE or QORVIN_ENV_FILE (development, tests).
    QStringList arguments = app.arguments();
    const QString envPath = qorvin::takeEnvPath(arguments);

    qorvin::shell::MainWindow window;
    // Started from the event loop so that a failing start-up can end it.
    QTimer::singleShot(
        0, &window, [&window, reportStartup, envPath] { start(window, reportStartup, envPath); });
    return app.exec();
}
