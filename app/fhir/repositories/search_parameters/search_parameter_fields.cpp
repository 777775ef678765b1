/*
 * Holds the work common to the search parameter types: the shared field list, three renderings and
 * a hash. Each rendering walks the fields and reads the value at the same index, so the value list
 * must be at least as long as the field list and hold no null pointers. Absent values are treated
 * differently by each form: skipped as GraphQL arguments, but shown as null in text and JSON.
 */
#include "fhir/repositories/search_parameters/search_parameter_fields.h"

#include "fhir/repositories/search_parameters/gql_nullable.h"

#include <QHashFunctions>
#include <QStringList>

namespace qorvin {

QList<SearchParameterField> commonSearchParameterFields() {
    static const QList<SearchParameterField> fields = [] {
        QList<SearchParameterField> list;
        for (const char *name :
             {"id", "lastUpdated", "tag", "profile", "security", "source", "text", "content",
              "list", "has", "type", "sort", "count", "revinclude", "summary", "total", "elements",
              "contained", "containedType"}) {
            const QString fhirName = QString::fromLatin1(name);
            // One name yields both spellings: "lastUpdated" becomes the field clastUpdated and the
            // argument _lastUpdated. The prefix also keeps the shared ctype apart from a
            // resource's own type field.
            list.append({u'c' + fhirName, u'_' + fhirName});
        }
        return list;
    }();
    return fields;
}

QString renderGraphqlArguments(const QList<SearchParameterField> &fields,
                               const SearchParameterValues &values) {
    QString out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const std::optional<QString> &value = *values[i];
        if (value && !value->isEmpty())
            out += fields[i].argument + QStringLiteral(": ") + gqlNullable(value);
        // Added even when the field was skipped, so a search without values gives only line feeds,
        // not an empty string. GraphQL treats line feeds as white space, so they separate
        // arguments without commas.
        out += u'\n';
    }
    return out;
}

QString renderSearchParametersText(const QString &typeName,
                                   const QList<SearchParameterField> &fields,
                                   const SearchParameterValues &values) {
    QStringList parts;
    for (qsizetype i = 0; i < fields.size(); ++i)
        parts.append(fields[i].name + QStringLiteral(": ") +
                     values[i]->value_or(QStringLiteral("null")));
    return typeName + u'(' + parts.join(QStringLiteral(", ")) + u')';
}

QJsonObject renderSearchParametersJson(const QList<SearchParameterField> &fields,
                                       const SearchParameterValues &values) {
    QJsonObject json;
    // A default QJsonValue is JSON null, so the key stays present; an empty text stays an empty
    // string.
    for (qsizetype i = 0; i < fields.size(); ++i)
        json.insert(fields[i].name, *values[i] ? QJsonValue(**values[i]) : QJsonValue());
    return json;
}

size_t hashSearchParameters(const QString &typeName, const SearchParameterValues &values,
                            size_t seed) {
    QtPrivate::QHashCombine combine;
    size_t hash = combine(seed, typeName);
    // Absent values mix in a fixed number instead of being passed over, so the step for that
    // position still takes place.
    for (const std::optional<QString> *value : values)
        hash = *value ? combine(hash, **value) : combine(hash, size_t(0x9e3779b9));
    return hash;
}

} // namespace qorvin
