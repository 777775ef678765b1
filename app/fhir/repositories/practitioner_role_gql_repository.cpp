/*
 * Runs one PractitionerRole search: the parameters are rendered into the query text itself, the
 * client runs that text with an empty variables object, and the answer is read as a cursor over
 * the PractitionerRoleConnection.
 */
#include "fhir/repositories/practitioner_role_gql_repository.h"

#include "fhir/repositories/gql_operations.h"
#include "graphql/graphql_client.h"

namespace qorvin {

QCoro::Task<FhirSearchCursor<PractitionerRole>>
PractitionerRoleGqlRepository::search(PractitionerRoleSearchParameters parameters) {
    // Named arguments: GCC 12 can destroy temporaries of a co_await expression twice.
    const QString document = gql_operations::practitionerRoleSearch(parameters.toGraphqlQuery());
    const QJsonObject noVariables;
    const QJsonValue data = co_await client_.run(document, noVariables);
    co_return readFhirSearchCursor<PractitionerRole>(data,
                                                     QStringLiteral("PractitionerRoleConnection"));
}

} // namespace qorvin
