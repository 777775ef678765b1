// The history's rescans over a store of 10,000 exports in 1,000 dates: a full scan from scratch
// (the anchor), an incremental rescan of the unchanged store, and one after a single export
// changed. Then, through the loader the history uses, the longest stall of the event loop while
// 100 rescans run on the worker, and the resident memory before and after them.
#include "store/directory_services.h"
#include "store/store_history_loader.h"
#include "store/store_scanner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

void touch(const QString &path, const QByteArray &content = {}) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
}

void setOld(const QString &path) {
    const timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), old, 0);
}

// Mostly finished exports, as a store that has been in use looks: one in 50 failed, one in 50
// still being analysed. Time stamps are an hour old.
QString fillStore(const QString &root) {
    QString someExport;
    for (int d = 0; d < 1000; ++d) {
        const QString date = QStringLiteral("%1-%2-%3_%4")
                                 .arg(2000 + d / 365)
                                 .arg(d % 12 + 1, 2, 10, QLatin1Char('0'))
                                 .arg(d % 28 + 1, 2, 10, QLatin1Char('0'))
                                 .arg(d);
        for (int e = 0; e < 10; ++e) {
            const QString exportDir = root + u'/' + date + QStringLiteral("/export %1").arg(e);
            QDir().mkpath(exportDir);
            touch(exportDir + QStringLiteral("/recording.lmr"));
            if ((d + e) % 50 == 1) {
                touch(exportDir + QStringLiteral("/.4"));
                touch(exportDir + QStringLiteral("/Error_log.txt"), "failed: bench");
            } else if ((d + e) % 50 == 2) {
                touch(exportDir + QStringLiteral("/.2"));
            }
            setOld(exportDir + QStringLiteral("/Error_log.txt"));
            setOld(exportDir);
            if (d == 500 && e == 5)
                someExport = exportDir;
        }
        setOld(root + u'/' + date);
    }
    setOld(root);
    return someExport;
}

struct Store {
    QTemporaryDir dir;
    QString someExport = fillStore(dir.path());
};

Store &store() {
    static Store instance;
    return instance;
}

void BM_FullScan(benchmark::State &state) {
    const qorvin::DirectoryService service(store().dir.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(service.getPatientDirectories());
}
BENCHMARK(BM_FullScan)->Unit(benchmark::kMillisecond);

void BM_RescanUnchanged(benchmark::State &state) {
    qorvin::StoreScanner scanner(store().dir.path());
    scanner.rescan();
    for (auto _ : state)
        benchmark::DoNotOptimize(scanner.rescan());
    state.counters["datesListed"] = scanner.lastWork().datesListed;
    state.counters["exportsListed"] = scanner.lastWork().exportsListed;
}
BENCHMARK(BM_RescanUnchanged)->Unit(benchmark::kMillisecond);

void BM_RescanAfterOneExportChanged(benchmark::State &state) {
    qorvin::StoreScanner scanner(store().dir.path());
    scanner.rescan();
    const QString marker = store().someExport + QStringLiteral("/.1");
    int datesListed = 0;
    int exportsListed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (QFile::exists(marker))
            QFile::remove(marker);
        else
            touch(marker);
        state.ResumeTiming();
        benchmark::DoNotOptimize(scanner.rescan());
        datesListed = scanner.lastWork().datesListed;
        exportsListed = scanner.lastWork().exportsListed;
    }
    QFile::remove(marker);
    state.counters["datesListed"] = datesListed;
    state.counters["exportsListed"] = exportsListed;
}
BENCHMARK(BM_RescanAfterOneExportChanged)->Unit(benchmark::kMillisecond);

long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// 100 rescans through the loader while a 1 ms timer ticks on the event loop.
void loaderRun() {
    qorvin::StoreHistoryLoader loader(store().dir.path());
    int done = 0;
    const long before = residentKiB();
    long afterFirst = 0;
    QEventLoop loop;
    QObject::connect(&loader, &qorvin::StoreHistoryLoader::loaded, &loop, [&] {
        if (++done == 1)
            afterFirst = residentKiB();
        if (done == 100)
            loop.quit();
        else
            loader.reload();
    });
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticker.start(1);
    clock.start();
    loader.reload();
    loop.exec();
    const long after = residentKiB();
    QTextStream(stdout) << "loader: 100 rescans, longest event-loop gap "
                        << QString::number(double(longest) / 1e6, 'f', 2) << " ms, resident "
                        << before << " KiB before, " << afterFirst << " KiB after the first, "
                        << after << " KiB after the last\n";
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    loaderRun();
    return 0;
}
