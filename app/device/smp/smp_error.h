#pragma once

#include <QString>

#include <stdexcept>

namespace qorvin {

// Why an SMP request did not get a good answer.
class SmpError : public std::runtime_error {
public:
    enum class Kind {
        // The port is not there, or went away.
        port,
        // Another program holds the port.
        busy,
        // The port may not be opened by this user.
        denied,
        // No valid answer within the time limit, after every retry.
        timeout,
        // An answer came, but not in the protocol's form.
        protocol,
        // The recorder answered with an error code.
        refused,
        // The request was given up by its caller before it got an answer.
        abandoned,
    };

    SmpError(Kind kind, const QString &message)
        : std::runtime_error(message.toStdString())
        , kind_(kind) {}

    Kind kind() const { return kind_; }
    QString message() const { return QString::fromStdString(what()); }

private:
    Kind kind_;
};

} // namespace qorvin
