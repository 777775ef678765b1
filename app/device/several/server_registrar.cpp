#include "device/several/server_registrar.h"

#include "device/device_registration.h"
#include "fhir/repositories/device_gql_repository.h"

#include <stdexcept>

namespace qorvin {

namespace {

// A free coroutine with its values in its own frame: a coroutine lambda's captures would live
// in the lambda, which may be gone before the registration ends.
QCoro::Task<RegistrationAnswer> registerOne(AuthState auth, DeviceGqlRepository *server,
                                            QString cpuID) {
    DeviceGqlRepository &devices = *server;
    const Authenticated *user = auth.authenticated();
    if (!user || !user->practitionerRoles)
        throw std::runtime_error("nobody is signed in");
    if (!hasServerIdentity(cpuID))
        throw UnregistrableRecorderError();
    QList<std::optional<QString>> organisations;
    for (const PractitionerRole &role : *user->practitionerRoles)
        organisations.append(role.organization ? role.organization->reference : std::nullopt);
    const QString organisation = firstOrganisationReference(organisations);
    const DeviceSearchParameters search{.identifier = cpuID};
    const FhirSearchCursor<Device> found = co_await devices.search(search);
    if (!found.edges.isEmpty())
        co_return RegistrationAnswer{true, found.edges.first().resource.id.value_or(QString())};
    // Named values: GCC 12 can destroy temporaries of a co_await expression twice.
    const Device device = Device::fromJson(newDeviceResource(cpuID, organisation));
    const Device created = co_await devices.create(device);
    co_return RegistrationAnswer{false, created.id.value_or(QString())};
}

} // namespace

RegisterRecorder serverRegistrar(AuthState auth, DeviceGqlRepository &devices) {
    return [auth, server = &devices](QString cpuID) {
        return registerOne(auth, server, std::move(cpuID));
    };
}

} // namespace qorvin
