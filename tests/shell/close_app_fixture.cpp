// The app at the moment its user picks "Close app" in the tray menu: an import still copying
// its recordings and an analysis still running, both jobs of this process. Once both hold
// their markers it triggers the menu's last action, which ends the process at once.
//
// Usage: close_app_fixture ANALYSED_EXPORT IMPORTING_EXPORT RECORDING...
// Exits 0 through "Close app"; 3 when the jobs never got under way.
#include "app_delegate.h"
#include "core/app_paths.h"
#include "core/message_channels.h"
#include "core/navigator_key.h"
#include "core/preference_store.h"
#include "core/service_registry.h"
#include "files/marker_lock.h"
#include "jobs/extractor_cubit.h"
#include "jobs/jobs_cubit.h"
#include "main_ui_window.h"
#include "settings/settings_cubit.h"
#include "update_controller.h"

#include <QAction>
#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QMenu>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

namespace {

class FixtureContext : public QObject, public qorvin::RootContext {
public:
    qorvin::SettingsCubit &settings() override { return settings_; }
    void showMessage(const QString &text, bool) override { QTextStream(stderr) << text << '\n'; }

private:
    qorvin::PreferenceStore store_;
    qorvin::SettingsCubit settings_{store_};
};

bool held(const QString &exportDir, const QString &marker) {
    return qorvin::markerHolding(exportDir + u'/' + marker) == qorvin::MarkerHolding::held;
}

QCoro::Task<> run(QStringList arguments, qorvin::shell::AppDelegate &delegate) {
    using namespace qorvin;
    ServiceRegistry &registry = ServiceRegistry::instance();
    registry.registerLazy<NavigatorKey>([] { return std::make_unique<NavigatorKey>(); });
    auto &context = registry.registerEager(std::make_unique<FixtureContext>());
    registry.get<NavigatorKey>().attach(&context, &context);
    auto &jobs = registry.registerEager(std::make_unique<JobsCubit>());
    co_await context.settings().waitUntilLoaded();

    const QString analysed = arguments.takeFirst();
    const QString importing = arguments.takeFirst();
    jobs.analyze({analysed});
    ExtractorCubit *extraction = jobs.createExtractionJob();
    extraction->setFilePaths(arguments);
    jobs.runExtractionThenAnalysis(extraction, importing);

    auto *poll = new QTimer(&delegate);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, &delegate, [=, &delegate] {
        if (held(analysed, QStringLiteral(".2")) && held(importing, QStringLiteral(".1")))
            delegate.statusMenu()->actions().constLast()->trigger();
        else if (clock.elapsed() > 20000)
            QCoreApplication::exit(3);
    });
    poll->start(1);
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    qorvin::AppPaths::configureApplicationIdentity();
    qorvin::MessageChannels channels;
    qorvin::shell::MainUiWindow window;
    qorvin::shell::UpdateController updates(QUrl(), QStringLiteral("0"));
    qorvin::shell::AppDelegate delegate(window, channels, updates);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 3)
        return 2;
    QTimer::singleShot(0, &delegate, [&] { run(arguments, delegate); });
    return app.exec();
}
