#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qorvin::test {

// The developer-console lines (Qt debug records of any level) written while it lives.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture &) = delete;
    ConsoleCapture &operator=(const ConsoleCapture &) = delete;

    QStringList lines() const;
    // How many captured lines equal `line`, or contain it when `partial` is set.
    qsizetype count(const QString &line, bool partial = false) const;

private:
    QtMessageHandler previous_;
};

} // namespace qorvin::test
