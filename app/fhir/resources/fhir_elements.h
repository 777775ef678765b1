#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qorvin {

// FHIR R4 data types, restricted to the elements the app selects from the server.
// Read by the FHIR JSON rules (unknown elements ignored, a wrong JSON type fails with
// FhirFormatError); written with absent elements left out.

struct Coding {
    std::optional<QString> system = std::nullopt;
    std::optional<QString> version = std::nullopt;
    std::optional<QString> code = std::nullopt;
    std::optional<QString> display = std::nullopt;
    std::optional<bool> userSelected = std::nullopt;

    bool operator==(const Coding &) const = default;
    static Coding fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

struct CodeableConcept {
    std::optional<QString> text = std::nullopt;
    QList<Coding> coding = {};

    bool operator==(const CodeableConcept &) const = default;
    static CodeableConcept fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

struct Reference {
    std::optional<QString> type = std::nullopt;
    std::optional<QString> reference = std::nullopt;

    bool operator==(const Reference &) const = default;
    static Reference fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

struct Identifier {
    std::optional<QString> use = std::nullopt;
    std::optional<CodeableConcept> type = std::nullopt;
    std::optional<QString> system = std::nullopt;
    std::optional<QString> value = std::nullopt;

    bool operator==(const Identifier &) const = default;
    static Identifier fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

struct Quantity {
    std::optional<double> value = std::nullopt;
    std::optional<QString> unit = std::nullopt;
    std::optional<QString> system = std::nullopt;
    std::optional<QString> code = std::nullopt;

    bool operator==(const Quantity &) const = default;
    static Quantity fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

struct Attachment {
    std::optional<QString> title = std::nullopt;
    std::optional<QString> contentType = std::nullopt;
    std::optional<QString> language = std::nullopt;
    std::optional<QString> data = std::nullopt;
    std::optional<QString> url = std::nullopt;
    std::optional<qint64> size;
    std::optional<QString> hash = std::nullopt;
    std::optional<QString> creation = std::nullopt;

    bool operator==(const Attachment &) const = default;
    static Attachment fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

struct Extension {
    std::optional<QString> url = std::nullopt;
    std::optional<Attachment> valueAttachment = std::nullopt;
    std::optional<double> valueDecimal = std::nullopt;
    std::optional<QString> valueString = std::nullopt;
    std::optional<Reference> valueReference = std::nullopt;
    std::optional<QString> valueUrl = std::nullopt;
    std::optional<QString> valueUri = std::nullopt;
    std::optional<bool> valueBoolean = std::nullopt;
    std::optional<QString> valueCode = std::nullopt;
    std::optional<Coding> valueCoding = std::nullopt;
    std::optional<CodeableConcept> valueCodeableConcept = std::nullopt;
    std::optional<QString> valueDateTime = std::nullopt;
    std::optional<qint64> valueInteger;

    bool operator==(const Extension &) const = default;
    static Extension fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

} // namespace qorvin
