// The overview page of an export with 5,000 recordings (one recorder, every 30 minutes, a few
// nights missing), with its manifest and report: the time from opening the page until the
// timeline is first painted with the recordings on it (reading every header included), and the
// resident memory that adds above the idle application. Targets: under 200 ms and under 50 MB.
// Not a Google Benchmark: a first paint happens once per page, so each run opens a new page.
#include "filemanagement/pages/export_overview_widget.h"
#include "filemanagement/pages/export_timeline_chart.h"
#include "provenance/export_manifest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace {

using namespace qorvin;

constexpr int kRecordings = 5000;
constexpr int kRuns = 7;
constexpr qint64 kSpacingMs = 30 * 60 * 1000;

QByteArray littleEndian(quint64 value, int width) {
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    return bytes;
}

void write(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QString makeExport(const QString &dir) {
    ExportManifest manifest;
    manifest.appVersion = QStringLiteral("bench");
    manifest.importedAt = QDateTime::currentDateTimeUtc();
    QJsonArray reported;
    qint64 start = 1797199200000;
    for (int i = 0; i < kRecordings; ++i) {
        // Every 200th recording follows a pause of six hours.
        start += (i % 200 == 199) ? 12 * kSpacingMs : kSpacingMs;
        const QString name = QStringLiteral("REC_%1.lmr").arg(i, 5, 10, QLatin1Char('0'));
        const QByteArray bytes = QByteArray("LMR1") + littleEndian(3, 4) + littleEndian(start, 8) +
                                 littleEndian(0x0EDCBA9876543210, 8) + littleEndian(0x010203, 4) +
                                 littleEndian(0, 4) + QByteArray(1024 + i % 512, 'p');
        write(dir + u'/' + name, bytes);
        manifest.recordings.append(
            {name, bytes.size(), QString(64, u'0'), std::nullopt, std::nullopt});
        reported.append(QJsonObject{{QStringLiteral("fileName"), name},
                                    {QStringLiteral("payloadSizeBytes"), bytes.size() - 32}});
    }
    writeManifest(dir, manifest);
    write(dir + QStringLiteral("/report.json"),
          QJsonDocument(QJsonObject{{QStringLiteral("recordings"), reported},
                                    {QStringLiteral("refused"), QJsonArray()}})
              .toJson());
    return dir;
}

qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

// Waits for the chart's first paint once the overview is in it.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && overview && overview->isLoaded() && !painted)
            painted = timer.nsecsElapsed();
        return QObject::eventFilter(watched, event);
    }
    QElapsedTimer timer;
    ExportOverviewWidget *overview = nullptr;
    std::optional<qint64> painted;
};

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    makeExport(dir.path());

    // Idle: the application with a shown, painted window.
    {
        QWidget idle;
        idle.resize(1280, 900);
        idle.show();
        QApplication::processEvents();
    }
    QApplication::processEvents();
    const qint64 idleBytes = residentBytes();

    QList<double> millis;
    qint64 firstAbove = 0;
    qint64 peakAbove = 0;
    int marks = 0;
    for (int run = 0; run < kRuns; ++run) {
        FirstPaint probe;
        probe.timer.start();
        auto *overview = new ExportOverviewWidget(dir.path());
        probe.overview = overview;
        overview->chart()->viewport()->installEventFilter(&probe);
        overview->resize(1280, 900);
        overview->show();
        while (!probe.painted)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        millis.append(static_cast<double>(*probe.painted) / 1e6);
        if (run == 0)
            firstAbove = residentBytes() - idleBytes;
        peakAbove = std::max(peakAbove, residentBytes() - idleBytes);
        marks = overview->chart()->markCount();
        delete overview;
        QApplication::processEvents();
    }
    // Where the time goes: reading the export alone, then showing what was read.
    QList<double> readMillis;
    QList<double> showMillis;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const ExportOverview overview = buildExportOverview(dir.path());
        readMillis.append(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        FirstPaint probe;
        probe.timer.start();
        auto *widget = new ExportOverviewWidget(overview);
        probe.overview = widget;
        widget->chart()->viewport()->installEventFilter(&probe);
        widget->resize(1280, 900);
        widget->show();
        while (!probe.painted)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        showMillis.append(static_cast<double>(*probe.painted) / 1e6);
        delete widget;
        QApplication::processEvents();
    }
    out << "recordings: " << kRecordings << ", marks on the chart: " << marks << Qt::endl;
    out << "first paint: median " << QString::number(median(millis), 'f', 1) << " ms, first run "
        << QString::number(millis.first(), 'f', 1) << " ms (target < 200 ms)" << Qt::endl;
    out << "of which reading the export: median " << QString::number(median(readMillis), 'f', 1)
        << " ms; showing what was read until the first paint: median "
        << QString::number(median(showMillis), 'f', 1) << " ms" << Qt::endl;
    out << "memory above idle: first page " << QString::number(firstAbove / 1048576.0, 'f', 1)
        << " MB, most after " << kRuns << " pages "
        << QString::number(peakAbove / 1048576.0, 'f', 1) << " MB (target < 50 MB)" << Qt::endl;
    return marks == kRecordings ? 0 : 1;
}
