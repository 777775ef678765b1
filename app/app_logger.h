#pragma once

#include <QLoggingCategory>
#include <QString>

#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcHub)

namespace qorvin {

// Where log records go. Installed once per process; records below `consoleMinimum` reach only
// the log file.
struct LogSinks {
    QString filePath;
    QtMsgType consoleMinimum = QtDebugMsg;
    qint64 rotateAtBytes = 5 * 1024 * 1024;
    int keptFiles = 3;
};

// The single application logger. Records go through Qt's logging categories, so the usual
// QT_LOGGING_RULES filter them; the installed sinks write them to stderr and a rotating file.
class AppLogger {
public:
    static AppLogger &instance();

    // Writes the message; then the error, only when one is given; then the stack trace given,
    // or the caller's current one. At most three error-level records.
    void e(const QString &message, const std::optional<QString> &error = std::nullopt,
           const std::optional<QString> &stackTrace = std::nullopt);
    void debug(const QString &message);

    static void installSinks(const LogSinks &sinks);
    static QString currentStackTrace();

private:
    AppLogger() = default;
};

// Formats a record the way both the application log and the log hub print it.
QString formatLogRecord(QtMsgType type, const QString &category, const QString &message);

} // namespace qorvin
