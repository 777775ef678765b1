#pragma once

#include "fhir/resources/fhir_elements.h"
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qorvin {

// The FHIR R4 PractitionerRole resource, restricted to the elements the app selects.
// Read by the FHIR JSON rules (unknown elements ignored, a wrong JSON type fails with
// FhirFormatError); written with absent elements left out.

struct PractitionerRole {
    std::optional<QString> id = std::nullopt;
    std::optional<bool> active = std::nullopt;
    QList<CodeableConcept> code = {};
    std::optional<Reference> organization = std::nullopt;
    std::optional<Reference> practitioner = std::nullopt;

    bool operator==(const PractitionerRole &) const = default;
    static PractitionerRole fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

} // namespace qorvin
