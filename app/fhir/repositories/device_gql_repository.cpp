#include "fhir/repositories/device_gql_repository.h"

#include "fhir/repositories/gql_operations.h"
#include "fhir/repositories/to_fhir_graphql_mutation_json.h"
#include "graphql/graphql_client.h"

namespace qorvin {

DeviceGqlRepository::DeviceGqlRepository(GraphQlClient &client,
                                         std::unique_ptr<DeviceUpdateStream> updates)
    : client_(client)
    , updates_(std::move(updates)) {}

DeviceGqlRepository::~DeviceGqlRepository() = default;

QCoro::Task<FhirSearchCursor<Device>>
DeviceGqlRepository::search(DeviceSearchParameters parameters) {
    // Named arguments: GCC 12 can destroy temporaries of a co_await expression twice.
    const QString document = gql_operations::deviceSearch(parameters.toGraphqlQuery());
    const QJsonObject noVariables;
    const QJsonValue data = co_await client_.run(document, noVariables);
    co_return readFhirSearchCursor<Device>(data, QStringLiteral("DeviceConnection"));
}

QCoro::Task<Device> DeviceGqlRepository::create(Device device) {
    const QJsonObject variables{
        {QStringLiteral("entity"), toFhirGraphqlMutationJson(device.toJson())}};
    const QString document = gql_operations::deviceCreate();
    const QJsonValue data = co_await client_.run(document, variables);
    const QJsonValue created = data.toObject().value(QStringLiteral("DeviceCreate"));
    if (!data.isObject() || !created.isObject())
        throw GraphQlAnswerError("the answer has no DeviceCreate object");
    Device stored;
    try {
        stored = Device::fromJson(created.toObject());
    } catch (const FhirFormatError &error) {
        throw GraphQlAnswerError(std::string("unreadable device: ") + error.what());
    }
    updates_->publish({StreamUpdate<Device>{StreamUpdateKind::EntityCreated, stored}});
    co_return stored;
}

} // namespace qorvin
