#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qorvin {

// One search field: its name (also its key in the JSON form) and its GraphQL argument name.
struct SearchParameterField {
    QString name;
    QString argument;
};

// The nineteen fields every resource shares, in order ("cid" carries FHIR's "_id").
QList<SearchParameterField> commonSearchParameterFields();

using SearchParameterValues = QList<const std::optional<QString> *>;

// The argument list: one line per field, empty for an absent or empty value, each line ended
// by a line feed.
QString renderGraphqlArguments(const QList<SearchParameterField> &fields,
                               const SearchParameterValues &values);
// "TypeName(cid: null, ...)".
QString renderSearchParametersText(const QString &typeName,
                                   const QList<SearchParameterField> &fields,
                                   const SearchParameterValues &values);
// Every field, absent ones as null.
QJsonObject renderSearchParametersJson(const QList<SearchParameterField> &fields,
                                       const SearchParameterValues &values);
size_t hashSearchParameters(const QString &typeName, const SearchParameterValues &values,
                            size_t seed);

} // namespace qorvin
