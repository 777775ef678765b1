#include "fhir/resources/fhir_json.h"

#include <cmath>

namespace qorvin::fhir_json {

namespace {

[[noreturn]] void wrongType(const QString &key, const char *expected) {
    throw FhirFormatError(("\"" + key + "\" is not " + expected).toStdString());
}

bool absent(const QJsonValue &value) {
    return value.isUndefined() || value.isNull();
}

} // namespace

std::optional<QString> text(const QJsonObject &object, const QString &key) {
    const QJsonValue value = object.value(key);
    if (absent(value))
        return std::nullopt;
    if (!value.isString())
        wrongType(key, "a text");
    return value.toString();
}

std::optional<bool> boolean(const QJsonObject &object, const QString &key) {
    const QJsonValue value = object.value(key);
    if (absent(value))
        return std::nullopt;
    if (!value.isBool())
        wrongType(key, "a boolean");
    return value.toBool();
}

std::optional<double> number(const QJsonObject &object, const QString &key) {
    const QJsonValue value = object.value(key);
    if (absent(value))
        return std::nullopt;
    if (!value.isDouble())
        wrongType(key, "a number");
    return value.toDouble();
}

std::optional<qint64> integer(const QJsonObject &object, const QString &key) {
    const std::optional<double> value = number(object, key);
    if (!value)
        return std::nullopt;
    if (std::trunc(*value) != *value || std::abs(*value) > 9007199254740992.0)
        wrongType(key, "an integer");
    return qint64(*value);
}

std::optional<QJsonObject> object(const QJsonObject &from, const QString &key) {
    const QJsonValue value = from.value(key);
    if (absent(value))
        return std::nullopt;
    if (!value.isObject())
        wrongType(key, "an object");
    return value.toObject();
}

void put(QJsonObject &to, const QString &key, const std::optional<QString> &value) {
    if (value)
        to.insert(key, *value);
}
void put(QJsonObject &to, const QString &key, const std::optional<bool> &value) {
    if (value)
        to.insert(key, *value);
}
void put(QJsonObject &to, const QString &key, const std::optional<double> &value) {
    if (value)
        to.insert(key, *value);
}
void put(QJsonObject &to, const QString &key, const std::optional<qint64> &value) {
    if (value)
        to.insert(key, *value);
}

void checkResourceType(const QJsonObject &object, const QString &expected) {
    const std::optional<QString> type = text(object, QStringLiteral("resourceType"));
    if (type && *type != expected)
        throw FhirFormatError(
            ("a " + *type + " resource where a " + expected + " belongs").toStdString());
}

} // namespace qorvin::fhir_json
