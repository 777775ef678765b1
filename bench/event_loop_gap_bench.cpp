// Measures how live the event loop stays while an extraction and a download run together:
// a 5 ms timer ticks on the main thread, and the longest gap between two ticks is reported.
//
// usage: event_loop_gap_bench ARCHIVE EXPORT_TO_DOWNLOAD WORK_DIR
//   ARCHIVE             a ZIP archive of recordings to extract
//   EXPORT_TO_DOWNLOAD  an export directory to copy to WORK_DIR/downloads
//   WORK_DIR            an empty scratch folder (the extraction goes to WORK_DIR/export)
#include "core/navigator_key.h"
#include "core/preference_store.h"
#include "core/service_registry.h"
#include "jobs/downloader_cubit.h"
#include "jobs/extractor_cubit.h"
#include "jobs/job_wait.h"
#include "jobs/jobs_cubit.h"
#include "settings/settings_cubit.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

using namespace qorvin;

class BenchContext : public QObject, public RootContext {
public:
    explicit BenchContext(const QString &settingsFile)
        : store_(settingsFile)
        , settings_(store_) {}
    SettingsCubit &settings() override { return settings_; }
    void showMessage(const QString &, bool) override {}

private:
    PreferenceStore store_;
    SettingsCubit settings_;
};

struct Gaps {
    std::vector<qint64> microseconds;
    qint64 longest() const {
        return microseconds.empty() ? 0
                                    : *std::max_element(microseconds.begin(), microseconds.end());
    }
    qint64 percentile(double p) {
        if (microseconds.empty())
            return 0;
        std::vector<qint64> sorted = microseconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted[static_cast<size_t>(p * static_cast<double>(sorted.size() - 1))];
    }
};

QCoro::Task<int> run(QString archive, QString exportToDownload, QString workDir) {
    ServiceRegistry &registry = ServiceRegistry::instance();
    registry.registerLazy<NavigatorKey>([] { return std::make_unique<NavigatorKey>(); });
    auto &context =
        registry.registerEager(std::make_unique<BenchContext>(workDir + "/settings.conf"));
    registry.get<NavigatorKey>().attach(&context, &context);
    co_await context.settings().waitUntilLoaded();
    co_await context.settings().setDownloadsDirectoryPath(workDir + "/downloads");

    Gaps gaps;
    QElapsedTimer clock;
    qint64 last = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed() / 1000;
        gaps.microseconds.push_back(now - last);
        last = now;
    });
    clock.start();
    ticker.start(5);

    JobsCubit jobs;
    ExtractorCubit *extraction = jobs.createExtractionJob();
    extraction->setArchivePath(archive);
    jobs.runExtractionJob(extraction, workDir + "/export");
    JobCubit *download = jobs.download(exportToDownload, QStringLiteral("bench"));
    const JobState extracted = co_await waitForEnd(extraction);
    const JobState downloaded = co_await waitForEnd(download);
    ticker.stop();
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;

    QTextStream out(stdout);
    out << "extraction: " << extracted.toString() << "\n"
        << "download: " << downloaded.toString() << "\n"
        << "ticks: " << gaps.microseconds.size() << " in " << seconds << " s\n"
        << "longest gap: " << static_cast<double>(gaps.longest()) / 1000.0 << " ms\n"
        << "p99 gap: " << static_cast<double>(gaps.percentile(0.99)) / 1000.0 << " ms"
        << Qt::endl;
    co_return extracted.isCompleted() && downloaded.isCompleted() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qorvin.*.debug=false"));
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 3) {
        QTextStream(stderr) << "usage: event_loop_gap_bench ARCHIVE EXPORT_TO_DOWNLOAD WORK_DIR"
                            << Qt::endl;
        return 2;
    }
    const int status = QCoro::waitFor(run(arguments[0], arguments[1], arguments[2]));
    ServiceRegistry::instance().reset();
    return status;
}
