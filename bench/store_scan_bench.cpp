// In-process cost of one export-store scan (what the history does every 5 seconds), over a
// store of 1,000 dates x 10 exports with mixed markers.
#include "store/directory_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void touch(const QString &path, const QByteArray &content = {}) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
}

// Each export gets one of the marker combinations the history shows.
void fillStore(const QString &root, int dates, int exportsPerDate) {
    static const QStringList markers[] = {{},
                                          {QStringLiteral(".1")},
                                          {QStringLiteral(".2")},
                                          {QStringLiteral(".3")},
                                          {QStringLiteral(".4"), QStringLiteral("Error_log.txt")},
                                          {QStringLiteral(".4")}};
    for (int d = 0; d < dates; ++d) {
        const QString date = QStringLiteral("%1-%2-%3")
                                 .arg(2000 + d / 365)
                                 .arg(d % 12 + 1, 2, 10, QLatin1Char('0'))
                                 .arg(d % 28 + 1, 2, 10, QLatin1Char('0')) +
                             QStringLiteral("_%1").arg(d);
        for (int e = 0; e < exportsPerDate; ++e) {
            const QString exportDir = root + u'/' + date + QStringLiteral("/export %1").arg(e);
            QDir().mkpath(exportDir);
            touch(exportDir + QStringLiteral("/recording.lmr"));
            for (const QString &marker : markers[(d + e) % 6])
                touch(exportDir + u'/' + marker, "failed: bench");
        }
    }
}

void BM_StoreScan(benchmark::State &state) {
    QTemporaryDir dir;
    fillStore(dir.path(), 1000, 10);
    const qorvin::DirectoryService service(dir.path());
    for (auto _ : state) {
        auto map = service.getPatientDirectories();
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_StoreScan)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
