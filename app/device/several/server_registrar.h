#pragma once

#include "auth/auth_state.h"
#include "device/several/several_recorders.h"

namespace qorvin {

class DeviceGqlRepository;

// Registers recorders for the signed-in user's organisation, as the single recorder's
// registration does: a recorder the server knows already (a Device with its CPU id as
// identifier) is left as it is. Throws NoElementError when no role of `auth` names an
// organisation, UnregistrableRecorderError for a recorder without a CPU id, and a plain error
// when nobody is signed in. `devices` must outlive every registration started.
RegisterRecorder serverRegistrar(AuthState auth, DeviceGqlRepository &devices);

} // namespace qorvin
