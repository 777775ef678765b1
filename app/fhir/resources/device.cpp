/*
 * Converts a Device and its two nested element types between FHIR JSON and structs.
 * Device::fromJson reads plain texts directly and passes nested elements to their own types, so
 * one call fills the whole tree; toJson walks the same tree back. The key strings appear
 * separately in the reading and writing methods, so a renamed or added element has to be changed
 * in both. JSON elements not named here are not carried over when a device is read and written
 * again.
 */
#include "fhir/resources/device.h"

#include "fhir/resources/fhir_json.h"

namespace qorvin {

// Here type is a plain text, unlike the type of Device and DeviceProperty, which is a
// CodeableConcept.
DeviceDeviceName DeviceDeviceName::fromJson(const QJsonObject &json) {
    DeviceDeviceName out;
    out.name = fhir_json::text(json, QStringLiteral("name"));
    out.type = fhir_json::text(json, QStringLiteral("type"));
    return out;
}

QJsonObject DeviceDeviceName::toJson() const {
    QJsonObject json;
    fhir_json::put(json, QStringLiteral("name"), name);
    fhir_json::put(json, QStringLiteral("type"), type);
    return json;
}

// The two value elements are lists and are read independently of each other; a property may fill
// either, both or neither.
DeviceProperty DeviceProperty::fromJson(const QJsonObject &json) {
    DeviceProperty out;
    out.type = fhir_json::element<CodeableConcept>(json, QStringLiteral("type"));
    out.valueQuantity = fhir_json::list<Quantity>(json, QStringLiteral("valueQuantity"));
    out.valueCode = fhir_json::list<CodeableConcept>(json, QStringLiteral("valueCode"));
    return out;
}

// Mirrors fromJson: the single concept goes through putElement and the two repeating values
// through putList.
QJsonObject DeviceProperty::toJson() const {
    QJsonObject json;
    fhir_json::putElement(json, QStringLiteral("type"), type);
    fhir_json::putList(json, QStringLiteral("valueQuantity"), valueQuantity);
    fhir_json::putList(json, QStringLiteral("valueCode"), valueCode);
    return json;
}

Device Device::fromJson(const QJsonObject &json) {
    // Comes before any element is read, so JSON of another resource type is not taken for a
    // sparsely filled device.
    fhir_json::checkResourceType(json, QStringLiteral("Device"));
    Device out;
    out.id = fhir_json::text(json, QStringLiteral("id"));
    out.identifier = fhir_json::list<Identifier>(json, QStringLiteral("identifier"));
    out.deviceName = fhir_json::list<DeviceDeviceName>(json, QStringLiteral("deviceName"));
    out.status = fhir_json::text(json, QStringLiteral("status"));
    out.manufacturer = fhir_json::text(json, QStringLiteral("manufacturer"));
    // Both dates stay texts and are not parsed here, so a partial FHIR date such as 2024-05 keeps
    // its precision.
    out.manufactureDate = fhir_json::text(json, QStringLiteral("manufactureDate"));
    out.expirationDate = fhir_json::text(json, QStringLiteral("expirationDate"));
    out.lotNumber = fhir_json::text(json, QStringLiteral("lotNumber"));
    out.serialNumber = fhir_json::text(json, QStringLiteral("serialNumber"));
    out.modelNumber = fhir_json::text(json, QStringLiteral("modelNumber"));
    out.partNumber = fhir_json::text(json, QStringLiteral("partNumber"));
    out.type = fhir_json::element<CodeableConcept>(json, QStringLiteral("type"));
    // Owner and patient are links only; the resources they point to are not loaded here.
    out.owner = fhir_json::element<Reference>(json, QStringLiteral("owner"));
    out.patient = fhir_json::element<Reference>(json, QStringLiteral("patient"));
    out.property = fhir_json::list<DeviceProperty>(json, QStringLiteral("property"));
    out.extension = fhir_json::list<Extension>(json, QStringLiteral("extension"));
    return out;
}

QJsonObject Device::toJson() const {
    QJsonObject json;
    // Written unconditionally, as it is a constant and not a member. Together with id it makes
    // this the form for FHIR JSON; a GraphQL create input needs both keys removed, which
    // toFhirGraphqlMutationJson does.
    json.insert(QStringLiteral("resourceType"), QStringLiteral("Device"));
    fhir_json::put(json, QStringLiteral("id"), id);
    fhir_json::putList(json, QStringLiteral("identifier"), identifier);
    fhir_json::putList(json, QStringLiteral("deviceName"), deviceName);
    fhir_json::put(json, QStringLiteral("status"), status);
    fhir_json::put(json, QStringLiteral("manufacturer"), manufacturer);
    fhir_json::put(json, QStringLiteral("manufactureDate"), manufactureDate);
    fhir_json::put(json, QStringLiteral("expirationDate"), expirationDate);
    fhir_json::put(json, QStringLiteral("lotNumber"), lotNumber);
    fhir_json::put(json, QStringLiteral("serialNumber"), serialNumber);
    fhir_json::put(json, QStringLiteral("modelNumber"), modelNumber);
    fhir_json::put(json, QStringLiteral("partNumber"), partNumber);
    fhir_json::putElement(json, QStringLiteral("type"), type);
    fhir_json::putElement(json, QStringLiteral("owner"), owner);
    fhir_json::putElement(json, QStringLiteral("patient"), patient);
    fhir_json::putList(json, QStringLiteral("property"), property);
    fhir_json::putList(json, QStringLiteral("extension"), extension);
    return json;
}

} // namespace qorvin
