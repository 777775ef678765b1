#include "graphql/graphql_error.h"

namespace qorvin {

namespace {

std::string describe(const QStringList &graphqlErrors, const std::optional<QString> &transport) {
    QStringList parts;
    if (transport)
        parts.append(QStringLiteral("transport: ") + *transport);
    for (const QString &error : graphqlErrors)
        parts.append(QStringLiteral("GraphQL: ") + error);
    return QStringLiteral("GraphQL operation failed (%1)")
        .arg(parts.join(QStringLiteral("; ")))
        .toStdString();
}

} // namespace

GraphQlOperationError::GraphQlOperationError(QStringList graphqlErrors,
                                             std::optional<QString> transportError)
    : std::runtime_error(describe(graphqlErrors, transportError))
    , graphqlErrors_(std::move(graphqlErrors))
    , transportError_(std::move(transportError)) {}

} // namespace qorvin
