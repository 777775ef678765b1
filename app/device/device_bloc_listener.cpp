#include "device/device_bloc_listener.h"

#include "device/device_cubit.h"
#include "device/device_registration.h"
#include "fhir/repositories/device_gql_repository.h"

#include <QDebug>
#include <QPointer>

namespace qorvin {

namespace {
void console(const QString &line) {
    qDebug().noquote() << line;
}
} // namespace

DeviceBlocListener::DeviceBlocListener(DeviceCubit &cubit, StateHolder<AuthState> &auth,
                                       DeviceGqlRepository &devices, QObject *parent)
    : QObject(parent)
    , cubit_(cubit)
    , auth_(auth)
    , devices_(devices) {
    connect(&cubit_, &StateHolderBase::changed, this, &DeviceBlocListener::onDeviceState);
}

void DeviceBlocListener::onDeviceState() {
    console(QStringLiteral("DeviceCubit listener"));
    const DeviceState &state = cubit_.state();
    if (state.isDisconnected()) {
        console(QStringLiteral("DeviceCubit disconnected"));
        return;
    }
    const device_state::Connected *connected = state.connected();
    if (!connected || connected->deviceData)
        return;
    console(QStringLiteral("DeviceCubit connected"));
    const QString cpuID = connected->cpuID;
    if (auth_.state().userId()) {
        getDeviceData(cpuID);
        return;
    }
    disconnect(signInWait_);
    signInWait_ = connect(&auth_, &StateHolderBase::changed, this, [this, cpuID] {
        if (auth_.state().userId())
            getDeviceData(cpuID);
    });
}

QCoro::Task<> DeviceBlocListener::getDeviceData(QString cpuID) {
    if (!hasServerIdentity(cpuID))
        co_return;
    QPointer<DeviceBlocListener> self(this);
    QPointer<DeviceCubit> cubit(&cubit_);
    const DeviceSearchParameters search{.identifier = cpuID};
    FhirSearchCursor<Device> found;
    bool failed = false;
    try {
        found = co_await devices_.search(search);
    } catch (const std::exception &error) {
        console(QStringLiteral("Error looking up the device: ") + QString::fromUtf8(error.what()));
        failed = true;
    }
    if (!self || !cubit)
        co_return;
    DeviceData data;
    // Told, not left blank: an unchanged state would also keep the next check (Refresh) from
    // being published, and with it from looking again.
    data.lookupFailed = failed;
    if (!found.edges.isEmpty())
        data.device = found.edges.first().resource.toJson();
    cubit->publishDeviceData(cpuID, std::make_shared<const DeviceData>(std::move(data)));
}

} // namespace qorvin
