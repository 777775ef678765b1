#pragma once

#include <QJsonObject>

namespace qorvin {

// A FHIR JSON object made fit for a GraphQL create input: `id` and `resourceType` are dropped
// at every depth reached through objects and lists of objects; everything else is kept.
QJsonObject toFhirGraphqlMutationJson(const QJsonObject &json);

} // namespace qorvin
