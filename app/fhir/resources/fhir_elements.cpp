/*
 * Converts the FHIR building blocks that resources share between JSON and structs. Each type reads
 * a fixed set of keys and writes the same set back, and types that contain others rely on their
 * fromJson and toJson: an Identifier holds a CodeableConcept, which holds a list of Codings.
 * Extension sits at the top and can carry most of the others as its value. No method keeps state,
 * and keys outside the fixed sets are not carried over.
 */
#include "fhir/resources/fhir_elements.h"

#include "fhir/resources/fhir_json.h"

namespace qorvin {

// Code and system are read separately, and nothing here checks that the code exists in that
// system. The flag userSelected is the one element not read as text.
Coding Coding::fromJson(const QJsonObject &json) {
    Coding out;
    out.system = fhir_json::text(json, QStringLiteral("system"));
    out.version = fhir_json::text(json, QStringLiteral("version"));
    out.code = fhir_json::text(json, QStringLiteral("code"));
    out.display = fhir_json::text(json, QStringLiteral("display"));
    out.userSelected = fhir_json::boolean(json, QStringLiteral("userSelected"));
    return out;
}

// Uses the same five keys as fromJson; a key changed in only one of the two would be lost when a
// Coding is read and written again.
QJsonObject Coding::toJson() const {
    QJsonObject json;
    fhir_json::put(json, QStringLiteral("system"), system);
    fhir_json::put(json, QStringLiteral("version"), version);
    fhir_json::put(json, QStringLiteral("code"), code);
    fhir_json::put(json, QStringLiteral("display"), display);
    fhir_json::put(json, QStringLiteral("userSelected"), userSelected);
    return json;
}

// Text and codings are independent: neither is derived from the other, so a concept with only a
// text has no coding to look at, and one with only codings has no text.
CodeableConcept CodeableConcept::fromJson(const QJsonObject &json) {
    CodeableConcept out;
    out.text = fhir_json::text(json, QStringLiteral("text"));
    out.coding = fhir_json::list<Coding>(json, QStringLiteral("coding"));
    return out;
}

// The codings are written in a list of their own, each as an object of the Coding form.
QJsonObject CodeableConcept::toJson() const {
    QJsonObject json;
    fhir_json::put(json, QStringLiteral("text"), text);
    fhir_json::putList(json, QStringLiteral("coding"), coding);
    return json;
}

// Keeps only the target's type and the reference text, such as "Practitioner/12". The text is
// neither split nor resolved here, and a display text sent by the server is not kept.
Reference Reference::fromJson(const QJsonObject &json) {
    Reference out;
    out.type = fhir_json::text(json, QStringLiteral("type"));
    out.reference = fhir_json::text(json, QStringLiteral("reference"));
    return out;
}

QJsonObject Reference::toJson() const {
    QJsonObject json;
    fhir_json::put(json, QStringLiteral("type"), type);
    fhir_json::put(json, QStringLiteral("reference"), reference);
    return json;
}

// An identifier is a value within a system, so both are needed to tell two identifiers apart; this
// method accepts them as they come. Its type is a nested concept, while use is a plain code kept
// as text.
Identifier Identifier::fromJson(const QJsonObject &json) {
    Identifier out;
    out.use = fhir_json::text(json, QStringLiteral("use"));
    out.type = fhir_json::element<CodeableConcept>(json, QStringLiteral("type"));
    out.system = fhir_json::text(json, QStringLiteral("system"));
    out.value = fhir_json::text(json, QStringLiteral("value"));
    return out;
}

// Only type goes through putElement, because it is an object; the other three are plain texts.
QJsonObject Identifier::toJson() const {
    QJsonObject json;
    fhir_json::put(json, QStringLiteral("use"), use);
    fhir_json::putElement(json, QStringLiteral("type"), type);
    fhir_json::put(json, QStringLiteral("system"), system);
    fhir_json::put(json, QStringLiteral("value"), value);
    return json;
}

// The amount is read as a number and the rest as texts. Unit is the readable form, while system
// and code give the coded one; no conversion between units takes place, so 5 with unit "mg" stays
// 5.
Quantity Quantity::fromJson(const QJsonObject &json) {
    Quantity out;
    out.value = fhir_json::number(json, QStringLiteral("value"));
    out.unit = fhir_json::text(json, QStringLiteral("unit"));
    out.system = fhir_json::text(json, QStringLiteral("system"));
    out.code = fhir_json::text(json, QStringLiteral("code"));
    return out;
}

QJsonObject Quantity::toJson() const {
    QJsonObject json;
    fhir_json::put(json, QStringLiteral("value"), value);
    fhir_json::put(json, QStringLiteral("unit"), unit);
    fhir_json::put(json, QStringLiteral("system"), system);
    fhir_json::put(json, QStringLiteral("code"), code);
    return json;
}

// Data stays the base64 text that FHIR JSON carries; it is not decoded here. Size and hash are
// taken from the JSON and not compared with the data, and creation stays an unparsed text.
Attachment Attachment::fromJson(const QJsonObject &json) {
    Attachment out;
    out.title = fhir_json::text(json, QStringLiteral("title"));
    out.contentType = fhir_json::text(json, QStringLiteral("contentType"));
    out.language = fhir_json::text(json, QStringLiteral("language"));
    out.data = fhir_json::text(json, QStringLiteral("data"));
    out.url = fhir_json::text(json, QStringLiteral("url"));
    out.size = fhir_json::integer(json, QStringLiteral("size"));
    out.hash = fhir_json::text(json, QStringLiteral("hash"));
    out.creation = fhir_json::text(json, QStringLiteral("creation"));
    return out;
}

// Size is written from its own member, not worked out from data, so code that replaces the data
// must also set size and hash.
QJsonObject Attachment::toJson() const {
    QJsonObject json;
    fhir_json::put(json, QStringLiteral("title"), title);
    fhir_json::put(json, QStringLiteral("contentType"), contentType);
    fhir_json::put(json, QStringLiteral("language"), language);
    fhir_json::put(json, QStringLiteral("data"), data);
    fhir_json::put(json, QStringLiteral("url"), url);
    fhir_json::put(json, QStringLiteral("size"), size);
    fhir_json::put(json, QStringLiteral("hash"), hash);
    fhir_json::put(json, QStringLiteral("creation"), creation);
    return json;
}

// FHIR spells the value's type into the key, so each supported type has its own member, and url
// tells what the extension means. For {"url": "u", "valueInteger": 3} only url and valueInteger
// find a key. FHIR allows one value per extension, but this method does not enforce that: it reads
// every key it knows. A value of a type not listed leaves just the url, and nested extensions are
// not read.
Extension Extension::fromJson(const QJsonObject &json) {
    Extension out;
    out.url = fhir_json::text(json, QStringLiteral("url"));
    out.valueAttachment = fhir_json::element<Attachment>(json, QStringLiteral("valueAttachment"));
    // Decimals and integers have separate keys and readers, so a number under valueDecimal does
    // not also fill valueInteger.
    out.valueDecimal = fhir_json::number(json, QStringLiteral("valueDecimal"));
    out.valueString = fhir_json::text(json, QStringLiteral("valueString"));
    out.valueReference = fhir_json::element<Reference>(json, QStringLiteral("valueReference"));
    // Url and uri are distinct FHIR types with distinct keys; neither stands in for the other.
    out.valueUrl = fhir_json::text(json, QStringLiteral("valueUrl"));
    out.valueUri = fhir_json::text(json, QStringLiteral("valueUri"));
    out.valueBoolean = fhir_json::boolean(json, QStringLiteral("valueBoolean"));
    out.valueCode = fhir_json::text(json, QStringLiteral("valueCode"));
    out.valueCoding = fhir_json::element<Coding>(json, QStringLiteral("valueCoding"));
    out.valueCodeableConcept =
        fhir_json::element<CodeableConcept>(json, QStringLiteral("valueCodeableConcept"));
    out.valueDateTime = fhir_json::text(json, QStringLiteral("valueDateTime"));
    out.valueInteger = fhir_json::integer(json, QStringLiteral("valueInteger"));
    return out;
}

// Writes whatever members are set without choosing between them, so the caller must set at most
// one value to get a valid FHIR extension. Supporting another value type takes a member, a line
// here and a line in fromJson.
QJsonObject Extension::toJson() const {
    QJsonObject json;
    fhir_json::put(json, QStringLiteral("url"), url);
    fhir_json::putElement(json, QStringLiteral("valueAttachment"), valueAttachment);
    fhir_json::put(json, QStringLiteral("valueDecimal"), valueDecimal);
    fhir_json::put(json, QStringLiteral("valueString"), valueString);
    fhir_json::putElement(json, QStringLiteral("valueReference"), valueReference);
    fhir_json::put(json, QStringLiteral("valueUrl"), valueUrl);
    fhir_json::put(json, QStringLiteral("valueUri"), valueUri);
    fhir_json::put(json, QStringLiteral("valueBoolean"), valueBoolean);
    fhir_json::put(json, QStringLiteral("valueCode"), valueCode);
    fhir_json::putElement(json, QStringLiteral("valueCoding"), valueCoding);
    fhir_json::putElement(json, QStringLiteral("valueCodeableConcept"), valueCodeableConcept);
    fhir_json::put(json, QStringLiteral("valueDateTime"), valueDateTime);
    fhir_json::put(json, QStringLiteral("valueInteger"), valueInteger);
    return json;
}

} // namespace qorvin
