#pragma once

#include <QStringList>
#include <QtGlobal>

namespace qorvin::test {

// Collects every log message written while it lives.
class LogCapture {
public:
    LogCapture() {
        messages().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { messages() << text; });
    }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    static QStringList &messages() {
        static QStringList all;
        return all;
    }

private:
    QtMessageHandler previous_ = nullptr;
};

} // namespace qorvin::test
