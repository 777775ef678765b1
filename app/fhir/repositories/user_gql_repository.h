#pragma once

#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QString>

#include <memory>
#include <optional>

namespace qorvin {

class GraphQlClient;

// Looks up the signed-in user's FHIR reference. Calls made while a lookup is on its way wait
// for that lookup instead of sending their own query.
class UserGqlRepository {
public:
    explicit UserGqlRepository(GraphQlClient &client)
        : client_(client) {}
    virtual ~UserGqlRepository() = default;

    // The reference ("Practitioner/<id>"), or absent when the server knows no user. The caller
    // that sent the query gets its failure; callers that waited on it get absent.
    virtual QCoro::Task<std::optional<QString>> myUserReference();

private:
    // The lookup on its way, if any. Shared with the lookup itself, which may outlive the
    // repository.
    struct Pending {
        std::shared_ptr<QPromise<std::optional<QString>>> promise;
    };

    GraphQlClient &client_;
    std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
};

} // namespace qorvin
