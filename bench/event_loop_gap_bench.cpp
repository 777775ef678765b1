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
#include "files/file_work.h"
#include "jobs/downloader_cubit.h"
#include "jobs/extractor_cubit.h"
#include "jobs/job_wait.h"
#include "jobs/jobs_cubit.h"
#include "settings/settings_cubit.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QCoroTimer>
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

// Ticks a 5 ms timer on the calling thread's event loop from construction to stop() and keeps
// the gaps between ticks.
class GapMeter {
public:
    GapMeter() {
        ticker_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed() / 1000;
            gaps_.push_back(now - last_);
            last_ = now;
        });
        clock_.start();
        ticker_.start(5);
    }
    void stop() {
        ticker_.stop();
        seconds_ = static_cast<double>(clock_.elapsed()) / 1000.0;
    }
    double longestMs() const {
        return gaps_.empty()
                   ? 0.0
                   : static_cast<double>(*std::max_element(gaps_.begin(), gaps_.end())) / 1000.0;
    }
    double percentileMs(double p) const {
        if (gaps_.empty())
            return 0.0;
        std::vector<qint64> sorted = gaps_;
        std::sort(sorted.begin(), sorted.end());
        return static_cast<double>(
                   sorted[static_cast<size_t>(p * static_cast<double>(sorted.size() - 1))]) /
               1000.0;
    }
    QString describe() const {
        return QStringLiteral("%1 ticks in %2 s, longest gap %3 ms, p99 %4 ms")
            .arg(gaps_.size())
            .arg(seconds_)
            .arg(longestMs())
            .arg(percentileMs(0.99));
    }

private:
    QTimer ticker_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    double seconds_ = 0;
    std::vector<qint64> gaps_;
};

QCoro::Task<int> run(QString archive, QString exportToDownload, QString workDir) {
    ServiceRegistry &registry = ServiceRegistry::instance();
    registry.registerLazy<NavigatorKey>([] { return std::make_unique<NavigatorKey>(); });
    auto &context =
        registry.registerEager(std::make_unique<BenchContext>(workDir + "/settings.conf"));
    registry.get<NavigatorKey>().attach(&context, &context);
    co_await context.settings().waitUntilLoaded();
    co_await context.settings().setDownloadsDirectoryPath(workDir + "/downloads");

    // The same ticker with nothing else running first: what the machine itself allows.
    GapMeter control;
    QTimer idle;
    idle.setSingleShot(true);
    idle.start(2000);
    co_await idle;
    control.stop();

    GapMeter gaps;
    JobsCubit jobs;
    ExtractorCubit *extraction = jobs.createExtractionJob();
    extraction->setArchivePath(archive);
    jobs.runExtractionJob(extraction, workDir + "/export");
    JobCubit *download = jobs.download(exportToDownload, QStringLiteral("bench"));
    const JobState extracted = co_await waitForEnd(extraction);
    const JobState downloaded = co_await waitForEnd(download);
    gaps.stop();

    QTextStream out(stdout);
    out << "extraction: " << extracted.toString() << "\n"
        << "download: " << downloaded.toString() << "\n"
        << "idle control: " << control.describe() << "\n"
        << "during jobs:  " << gaps.describe() << "\n"
        << "longest gap: " << gaps.longestMs() << " ms (idle control " << control.longestMs()
        << " ms)\n"
        << "p99 gap: " << gaps.percentileMs(0.99) << " ms (idle control "
        << control.percentileMs(0.99) << " ms)" << Qt::endl;
    co_return extracted.isCompleted() && downloaded.isCompleted() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // As the app's window does.
    qorvin::leaveACoreToTheInterface();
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
