#pragma once

#include <QString>

#include <stdexcept>

namespace qorvin {

// A failure raised by a job itself (not by the file system or a library). Its text is
// "Exception: " followed by the message, which is what lands in an export's error log.
class JobException : public std::runtime_error {
public:
    explicit JobException(const QString &message)
        : std::runtime_error(("Exception: " + message).toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

} // namespace qorvin
