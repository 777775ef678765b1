#include "startup_metrics.h"

#include "app_logger.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMultiHash>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <ctime>
#include <unistd.h>

namespace qorvin::shell {

namespace {
// Long enough for the first settings load, catalogue switch and any deferred work to finish.
constexpr int kSettleMilliseconds = 3000;
// Long enough for a provider that signs in without a form, short enough for a hung one.
constexpr int kSignInMilliseconds = 60000;
constexpr int kSignInPollMilliseconds = 100;

// The processes started by this one and by its children (the web engine's zygote starts the
// page's renderer), read from /proc.
QList<qint64> descendantProcesses() {
    QMultiHash<qint64, qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isProcess = false;
        const qint64 pid = entry.toLongLong(&isProcess);
        if (!isProcess)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // After the command name: the state, then the parent's id.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.insert(fields[1].toLongLong(), pid);
    }
    QList<qint64> found;
    QList<qint64> parents{qint64(getpid())};
    while (!parents.isEmpty()) {
        for (const qint64 child : children.values(parents.takeLast())) {
            found.append(child);
            parents.append(child);
        }
    }
    return found;
}

// A process's proportional set size in MiB (shared pages split among their users, so the
// helpers' figures add up), or 0 once it has ended.
double proportionalMegabytes(qint64 pid) {
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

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

StartupMetrics::StartupMetrics(QWidget *root, bool quitAfterReport, Idle idle, QObject *parent)
    : QObject(parent)
    , root_(root)
    , quitAfterReport_(quitAfterReport)
    , idle_(idle) {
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
        QTimer::singleShot(0, this, [this] { afterFirstPaint(); });
    }
    return QObject::eventFilter(watched, event);
}

void StartupMetrics::afterFirstPaint() {
    report(QStringLiteral("Start-up: first frame painted %1 ms after the process started")
               .arg(millisecondsSinceProcessStart(), 0, 'f', 0));
    if (idle_ == Idle::afterSignIn)
        signIn();
    else
        settleAndReport();
}

void StartupMetrics::signIn() {
    signInClock_.start();
    waitForSignedIn();
}

void StartupMetrics::waitForSignedIn() {
    auto *navigation =
        root_ ? root_->findChild<QWidget *>(QStringLiteral("SideNavigation")) : nullptr;
    // Tokens kept from an earlier run may sign the user in without "Login".
    if (navigation && navigation->isVisible()) {
        report(QStringLiteral("Start-up: signed in %1 ms after the first frame; meanwhile at "
                              "most %2 helper processes, %3 MB proportional set size")
                   .arg(signInClock_.elapsed())
                   .arg(signInHelpers_)
                   .arg(signInHelperMegabytes_, 0, 'f', 1));
        settleAndReport();
        return;
    }
    if (signInClock_.elapsed() > kSignInMilliseconds) {
        report(
            QStringLiteral("Start-up: not signed in after %1 s").arg(kSignInMilliseconds / 1000));
        if (quitAfterReport_)
            QCoreApplication::exit(1);
        return;
    }
    sampleHelpers();
    // "Login" shows once the stored sign-in has been looked for; pressed once.
    auto *login =
        root_ ? root_->findChild<QAbstractButton *>(QStringLiteral("LoginButton")) : nullptr;
    if (!loginPressed_ && login && login->isVisible() && login->isEnabled()) {
        loginPressed_ = true;
        login->click();
    }
    QTimer::singleShot(kSignInPollMilliseconds, this, [this] { waitForSignedIn(); });
}

void StartupMetrics::sampleHelpers() {
    const QList<qint64> helpers = descendantProcesses();
    double megabytes = 0;
    for (const qint64 pid : helpers)
        megabytes += proportionalMegabytes(pid);
    signInHelpers_ = std::max(signInHelpers_, int(helpers.size()));
    signInHelperMegabytes_ = std::max(signInHelperMegabytes_, megabytes);
}

void StartupMetrics::settleAndReport() {
    QTimer::singleShot(kSettleMilliseconds, this, [this] { reportMemory(); });
}

void StartupMetrics::reportMemory() {
    report(
        QStringLiteral("Start-up: idle resident memory %1 MB").arg(residentMegabytes(), 0, 'f', 1));
    const QList<qint64> helpers = descendantProcesses();
    double helperMegabytes = 0;
    for (const qint64 pid : helpers)
        helperMegabytes += proportionalMegabytes(pid);
    report(QStringLiteral("Start-up: %1 helper processes, %2 MB proportional set size")
               .arg(helpers.size())
               .arg(helperMegabytes, 0, 'f', 1));
    if (quitAfterReport_)
        QCoreApplication::quit();
}

void StartupMetrics::report(const QString &line) {
    AppLogger::instance().debug(line);
    if (quitAfterReport_)
        QTextStream(stdout) << line << Qt::endl;
}

} // namespace qorvin::shell
