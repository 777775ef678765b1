#pragma once

#include "fhir/resources/fhir_json.h"
#include "graphql/graphql_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qorvin {

// One match of a search.
template <typename R> struct FhirSearchCursorItem {
    std::optional<QString> mode;
    std::optional<QString> score;
    R resource;

    bool operator==(const FhirSearchCursorItem &) const = default;
};

// One page of search results, edges in server order.
template <typename R> struct FhirSearchCursor {
    std::optional<qint64> count;
    std::optional<qint64> offset;
    std::optional<qint64> pageSize;
    std::optional<QString> first;
    std::optional<QString> previous;
    std::optional<QString> next;
    std::optional<QString> last;
    QList<FhirSearchCursorItem<R>> edges;

    bool operator==(const FhirSearchCursor &) const = default;
};

// Reads `data.<connection>` of a search answer. Fails with GraphQlAnswerError when `data` or
// the connection is missing, a field has the wrong JSON type, an edge lacks its resource or
// the resource does not read as FHIR.
template <typename R>
FhirSearchCursor<R> readFhirSearchCursor(const QJsonValue &data, const QString &connection) {
    try {
        if (!data.isObject())
            throw GraphQlAnswerError("the answer has no data");
        const QJsonValue found = data.toObject().value(connection);
        if (!found.isObject())
            throw GraphQlAnswerError(("the answer has no " + connection).toStdString());
        const QJsonObject json = found.toObject();
        FhirSearchCursor<R> cursor;
        cursor.count = fhir_json::integer(json, QStringLiteral("count"));
        cursor.offset = fhir_json::integer(json, QStringLiteral("offset"));
        cursor.pageSize = fhir_json::integer(json, QStringLiteral("pageSize"));
        cursor.first = fhir_json::text(json, QStringLiteral("first"));
        cursor.previous = fhir_json::text(json, QStringLiteral("previous"));
        cursor.next = fhir_json::text(json, QStringLiteral("next"));
        cursor.last = fhir_json::text(json, QStringLiteral("last"));
        const QJsonValue edges = json.value(QStringLiteral("edges"));
        if (edges.isUndefined() || edges.isNull())
            return cursor;
        if (!edges.isArray())
            throw GraphQlAnswerError("edges is not a list");
        for (const QJsonValue &edgeValue : edges.toArray()) {
            if (!edgeValue.isObject())
                throw GraphQlAnswerError("an edge is not an object");
            const QJsonObject edge = edgeValue.toObject();
            const std::optional<QJsonObject> resource =
                fhir_json::object(edge, QStringLiteral("resource"));
            if (!resource)
                throw GraphQlAnswerError("an edge has no resource");
            cursor.edges.append({fhir_json::text(edge, QStringLiteral("mode")),
                                 fhir_json::text(edge, QStringLiteral("score")),
                                 R::fromJson(*resource)});
        }
        return cursor;
    } catch (const FhirFormatError &error) {
        throw GraphQlAnswerError(std::string("unreadable answer: ") + error.what());
    }
}

} // namespace qorvin
