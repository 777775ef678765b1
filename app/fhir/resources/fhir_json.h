#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace qorvin {

// A JSON value that does not read as the FHIR element it should be.
class FhirFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reading and writing elements by the FHIR JSON rules: an absent or null element is absent,
// an element of the wrong JSON type is an error, unknown elements are ignored; writing leaves
// absent elements out.
namespace fhir_json {

std::optional<QString> text(const QJsonObject &object, const QString &key);
std::optional<bool> boolean(const QJsonObject &object, const QString &key);
std::optional<double> number(const QJsonObject &object, const QString &key);
std::optional<qint64> integer(const QJsonObject &object, const QString &key);
std::optional<QJsonObject> object(const QJsonObject &object, const QString &key);

template <typename T> std::optional<T> element(const QJsonObject &from, const QString &key) {
    if (auto inner = object(from, key))
        return T::fromJson(*inner);
    return std::nullopt;
}

// A repeating element; a single object where a list belongs is an error.
template <typename T> QList<T> list(const QJsonObject &from, const QString &key) {
    QList<T> out;
    const QJsonValue value = from.value(key);
    if (value.isUndefined() || value.isNull())
        return out;
    if (!value.isArray())
        throw FhirFormatError(("\"" + key + "\" is not a list").toStdString());
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isObject())
            throw FhirFormatError(("an entry of \"" + key + "\" is not an object").toStdString());
        out.append(T::fromJson(item.toObject()));
    }
    return out;
}

void put(QJsonObject &to, const QString &key, const std::optional<QString> &value);
void put(QJsonObject &to, const QString &key, const std::optional<bool> &value);
void put(QJsonObject &to, const QString &key, const std::optional<double> &value);
void put(QJsonObject &to, const QString &key, const std::optional<qint64> &value);

template <typename T>
void putElement(QJsonObject &to, const QString &key, const std::optional<T> &value) {
    if (value) {
        const QJsonObject json = value->toJson();
        if (!json.isEmpty())
            to.insert(key, json);
    }
}

template <typename T> void putList(QJsonObject &to, const QString &key, const QList<T> &values) {
    QJsonArray array;
    for (const T &value : values)
        array.append(value.toJson());
    if (!array.isEmpty())
        to.insert(key, array);
}

// Fails unless `resourceType` is absent or names `expected`.
void checkResourceType(const QJsonObject &object, const QString &expected);

} // namespace fhir_json

} // namespace qorvin
