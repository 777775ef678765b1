#pragma once

#include "doctor/setup_check.h"

#include <QCoroTask>
#include <QUrl>

#include <chrono>

namespace qorvin::cli {

// How long each server is given, from request to last byte.
inline constexpr std::chrono::seconds kIdentityProviderWait{15};
inline constexpr std::chrono::seconds kGraphQlWait{30};

// The identity provider publishes its OpenID configuration at
// "<authority>/v2.0/.well-known/openid-configuration" (where B2C serves it), with an issuer and
// authorization and token endpoints on the authority's host.
QCoro::Task<SetupCheck> checkIdentityProvider(QString authority);

// The GraphQL endpoint answers "{ __typename }".
QCoro::Task<SetupCheck> checkGraphQlServer(QUrl endpoint);

} // namespace qorvin::cli
