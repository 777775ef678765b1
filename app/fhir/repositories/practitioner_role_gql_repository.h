#pragma once

#include "fhir/repositories/fhir_search_cursor.h"
#include "fhir/repositories/search_parameters/practitioner_role_search_parameters.h"
#include "fhir/resources/practitioner_role.h"

#include <QCoroTask>

namespace qorvin {

class GraphQlClient;

// Searches FHIR PractitionerRole resources on the server.
class PractitionerRoleGqlRepository {
public:
    explicit PractitionerRoleGqlRepository(GraphQlClient &client)
        : client_(client) {}
    virtual ~PractitionerRoleGqlRepository() = default;

    // Fails with the client's operation error or a GraphQlAnswerError.
    virtual QCoro::Task<FhirSearchCursor<PractitionerRole>>
    search(PractitionerRoleSearchParameters parameters);

private:
    GraphQlClient &client_;
};

// Registered with the others; no feature reads practitioners yet.
class PractitionerGqlRepository {};

} // namespace qorvin
