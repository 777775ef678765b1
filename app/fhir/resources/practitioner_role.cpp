#include "fhir/resources/practitioner_role.h"

#include "fhir/resources/fhir_json.h"

namespace qorvin {

PractitionerRole PractitionerRole::fromJson(const QJsonObject &json) {
    fhir_json::checkResourceType(json, QStringLiteral("PractitionerRole"));
    PractitionerRole out;
    out.id = fhir_json::text(json, QStringLiteral("id"));
    out.active = fhir_json::boolean(json, QStringLiteral("active"));
    out.code = fhir_json::list<CodeableConcept>(json, QStringLiteral("code"));
    out.organization = fhir_json::element<Reference>(json, QStringLiteral("organization"));
    out.practitioner = fhir_json::element<Reference>(json, QStringLiteral("practitioner"));
    return out;
}

QJsonObject PractitionerRole::toJson() const {
    QJsonObject json;
    json.insert(QStringLiteral("resourceType"), QStringLiteral("PractitionerRole"));
    fhir_json::put(json, QStringLiteral("id"), id);
    fhir_json::put(json, QStringLiteral("active"), active);
    fhir_json::putList(json, QStringLiteral("code"), code);
    fhir_json::putElement(json, QStringLiteral("organization"), organization);
    fhir_json::putElement(json, QStringLiteral("practitioner"), practitioner);
    return json;
}

} // namespace qorvin
