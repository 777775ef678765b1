#pragma once

#include <QStringList>

#include <optional>
#include <stdexcept>

namespace qorvin {

// An operation that failed: the GraphQL errors the server sent and the transport failure, if
// any. Repositories hand it to their callers unchanged.
class GraphQlOperationError : public std::runtime_error {
public:
    GraphQlOperationError(QStringList graphqlErrors, std::optional<QString> transportError);

    const QStringList &graphqlErrors() const { return graphqlErrors_; }
    const std::optional<QString> &transportError() const { return transportError_; }

private:
    QStringList graphqlErrors_;
    std::optional<QString> transportError_;
};

// An answer that does not have the shape an operation reads (missing data, wrong JSON type).
class GraphQlAnswerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace qorvin
