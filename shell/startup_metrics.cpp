#include "startup_metrics.h"

#include "app_logger.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <ctime>
#include <unistd.h>

namespace qorvin::shell {

namespace {
// Long enough for the first settings load, catalogue switch and any deferred work to finish.
constexpr int kSettleMilliseconds = 3000;
} // namespace

double StartupMetrics::millisecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat is the start time in clock ticks since boot.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // After the command name, fields start at number 3.
    if (fields.size() < 20)
        return -1;
    const double startTicks = fields[19].toDouble();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    return nowMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double StartupMetrics::residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // /proc files report no size, so read them whole rather than testing for their end.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

StartupMetrics::StartupMetrics(QWidget *root, bool quitAfterReport, QObject *parent)
    : QObject(parent)
    , root_(root)
    , quitAfterReport_(quitAfterReport) {
    qApp->installEventFilter(this);
}

bool StartupMetrics::eventFilter(QObject *watched, QEvent *event) {
    if (painted_ || event->type() != QEvent::Paint || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    if (root_ && (widget == root_ || root_->isAncestorOf(widget))) {
        painted_ = true;
        qApp->removeEventFilter(this);
        // The paint has been handed over once this event is done.
        QTimer::singleShot(0, this, [this] {
            const QString line = QStringLiteral("Start-up: first frame painted %1 ms after the "
                                                "process started")
                                     .arg(millisecondsSinceProcessStart(), 0, 'f', 0);
            AppLogger::instance().debug(line);
            if (quitAfterReport_)
                QTextStream(stdout) << line << Qt::endl;
            QTimer::singleShot(kSettleMilliseconds, this, [this] { reportMemory(); });
        });
    }
    return QObject::eventFilter(watched, event);
}

void StartupMetrics::reportMemory() {
    const QString line =
        QStringLiteral("Start-up: idle resident memory %1 MB").arg(residentMegabytes(), 0, 'f', 1);
    AppLogger::instance().debug(line);
    if (quitAfterReport_) {
        QTextStream(stdout) << line << Qt::endl;
        QCoreApplication::quit();
    }
}

} // namespace qorvin::shell
