#pragma once

#include "doctor/setup_check.h"

namespace qorvin::cli {

// Loads the configuration file at `path` and checks it: which file is read, that every key the
// app needs is set, and that every address it names is https (plain http only to this
// machine's loopback). `usable` is set when the server checks can follow.
SetupChecks checkConfiguration(const QString &path, bool &usable);

// AZURE_REDIRECT_URI is a loopback http address with a port that no other program holds: the
// sign-in's answer arrives there.
SetupCheck checkRedirectAddress();

// The identity provider's authority this build signs in against: the development override, the
// configured AZURE_AUTHORITY, or the one built from the tenant and policy.
QString effectiveIdentityAuthority();

} // namespace qorvin::cli
