#pragma once

#include "auth/auth_state.h"
#include "core/state_holder.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QObject>

namespace qorvin {

class DeviceCubit;
class DeviceGqlRepository;

// Looks every newly connected recorder up on the server, as a Device whose identifier is its
// CPU id, once a user is signed in, and hands the answer to the cubit. Lives as long as the
// application's root screen.
class DeviceBlocListener : public QObject {
    Q_OBJECT
public:
    DeviceBlocListener(DeviceCubit &cubit, StateHolder<AuthState> &auth,
                       DeviceGqlRepository &devices, QObject *parent = nullptr);

    // Searches the Device with this identifier and publishes the first match (or its absence)
    // while the same recorder is connected. A recorder without a CPU id is never looked up:
    // an empty identifier would match every Device. A failure is logged and published as a
    // failed lookup.
    QCoro::Task<> getDeviceData(QString cpuID);

private:
    void onDeviceState();

    DeviceCubit &cubit_;
    StateHolder<AuthState> &auth_;
    DeviceGqlRepository &devices_;
    // Waits for a sign-in to look up the recorder connected before it. Only the latest
    // recorder is waited for; it stays open, so each later sign-in looks it up again.
    QMetaObject::Connection signInWait_;
};

} // namespace qorvin
