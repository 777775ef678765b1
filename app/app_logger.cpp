#include "app_logger.h"

#include "utils/terminal_text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cstdio>
#include <execinfo.h>

Q_LOGGING_CATEGORY(lcApp, "qorvin.app")
Q_LOGGING_CATEGORY(lcHub, "qorvin.hub")

namespace qorvin {

namespace {

struct SinkState {
    QMutex mutex;
    LogSinks sinks;
    QFile file;
    bool installed = false;
};

SinkState &sinkState() {
    static SinkState state;
    return state;
}

const char *levelName(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return "DEBUG";
    case QtInfoMsg:
        return "INFO";
    case QtWarningMsg:
        return "WARNING";
    case QtCriticalMsg:
        return "ERROR";
    case QtFatalMsg:
        return "FATAL";
    }
    return "LOG";
}

int severity(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return 0;
    case QtInfoMsg:
        return 1;
    case QtWarningMsg:
        return 2;
    case QtCriticalMsg:
        return 3;
    case QtFatalMsg:
        return 4;
    }
    return 0;
}

// The log holds the user's FHIR reference and server answers: the owner alone may read it,
// whatever the umask. An existing file from before is narrowed too.
void openOwnerOnly(QFile &file) {
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, ownerOnly))
        return;
    file.setPermissions(ownerOnly);
}

void rotateIfNeeded(SinkState &state) {
    if (state.file.size() < state.sinks.rotateAtBytes)
        return;
    state.file.close();
    const QString base = state.sinks.filePath;
    QFile::remove(base + QStringLiteral(".%1").arg(state.sinks.keptFiles));
    for (int i = state.sinks.keptFiles - 1; i >= 1; --i)
        QFile::rename(base + QStringLiteral(".%1").arg(i), base + QStringLiteral(".%1").arg(i + 1));
    QFile::rename(base, base + QStringLiteral(".1"));
    openOwnerOnly(state.file);
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    const QString record = formatLogRecord(
        type, QString::fromLatin1(context.category ? context.category : ""), message);
    SinkState &state = sinkState();
    QMutexLocker lock(&state.mutex);
    if (severity(type) >= severity(state.sinks.consoleMinimum)) {
        // Records carry server answers and outside names: no escape sequence reaches the
        // terminal.
        const QByteArray line = escapeMessage(record).toUtf8() + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fflush(stderr);
    }
    if (state.file.isOpen()) {
        state.file.write(record.toUtf8() + '\n');
        state.file.flush();
        rotateIfNeeded(state);
    }
}

} // namespace

QString formatLogRecord(QtMsgType type, const QString &category, const QString &message) {
    return QStringLiteral("%1 %2 [%3] %4")
        .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
             QString::fromLatin1(levelName(type)), category, message);
}

AppLogger &AppLogger::instance() {
    static AppLogger logger;
    return logger;
}

void AppLogger::e(const QString &message, const std::optional<QString> &error,
                  const std::optional<QString> &stackTrace) {
    qCCritical(lcApp).noquote() << message;
    if (error)
        qCCritical(lcApp).noquote() << *error;
    qCCritical(lcApp).noquote() << (stackTrace ? *stackTrace : currentStackTrace());
}

void AppLogger::debug(const QString &message) {
    qCDebug(lcApp).noquote() << message;
}

void AppLogger::installSinks(const LogSinks &sinks) {
    SinkState &state = sinkState();
    {
        QMutexLocker lock(&state.mutex);
        state.sinks = sinks;
        if (state.file.isOpen())
            state.file.close();
        if (!sinks.filePath.isEmpty()) {
            QDir().mkpath(QFileInfo(sinks.filePath).absolutePath());
            state.file.setFileName(sinks.filePath);
            openOwnerOnly(state.file);
        }
        if (state.installed)
            return;
        state.installed = true;
    }
    qInstallMessageHandler(handleMessage);
}

QString AppLogger::currentStackTrace() {
    void *frames[32];
    const int count = backtrace(frames, 32);
    char **symbols = backtrace_symbols(frames, count);
    QStringList lines;
    // Frame 0 is this function; the caller's trace starts after it.
    for (int i = 1; i < count; ++i)
        lines << QStringLiteral("#%1 %2").arg(i - 1).arg(
            QString::fromLocal8Bit(symbols ? symbols[i] : "?"));
    std::free(symbols);
    return lines.join(u'\n');
}

} // namespace qorvin
