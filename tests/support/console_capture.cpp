#include "support/console_capture.h"

namespace qorvin::test {

namespace {
QStringList &captured() {
    static QStringList lines;
    return lines;
}
} // namespace

ConsoleCapture::ConsoleCapture() {
    captured().clear();
    previous_ = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { captured() << text; });
}

ConsoleCapture::~ConsoleCapture() {
    qInstallMessageHandler(previous_);
}

QStringList ConsoleCapture::lines() const {
    return captured();
}

qsizetype ConsoleCapture::count(const QString &line, bool partial) const {
    qsizetype n = 0;
    for (const QString &text : captured())
        n += partial ? text.contains(line) : text == line;
    return n;
}

} // namespace qorvin::test
