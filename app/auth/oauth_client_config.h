#pragma once

#include <QString>

#include <optional>

namespace qorvin {

class NavigatorKey;

// What the identity-provider client is built from; every text is empty when its key is
// missing from the configuration.
struct OAuthClientConfig {
    QString clientId = {};
    // Reaches the window in which the provider's page opens.
    NavigatorKey *navigatorKey = nullptr;
    QString policy = {};
    QString redirectUri = {};
    QString scope = {};
    QString tenant = {};
    QString tokenIdentifier = {};
};

// The B2C authority of a tenant and policy, in the form the provider publishes:
// "https://<tenant>.b2clogin.com/<tenant>.onmicrosoft.com/<policy>".
QString b2cAuthority(const QString &tenant, const QString &policy);

// A development-only replacement of the authority from QORVIN_IDENTITY_AUTHORITY; absent in a
// deployment and in a build without development switches. Fails with an EnvError naming the
// variable when it is neither https nor on this machine's loopback.
std::optional<QString> identityAuthorityOverride();

} // namespace qorvin
