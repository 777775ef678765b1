#include "auth/oauth_client_config.h"

#include "config/secure_endpoint.h"
#include "core/development_switches.h"

#include <QUrl>

namespace qorvin {

QString b2cAuthority(const QString &tenant, const QString &policy) {
    // Tenant and policy are configuration texts; encoding keeps them inside their segment.
    const QString host = QString::fromLatin1(QUrl::toPercentEncoding(tenant));
    return QStringLiteral("https://%1.b2clogin.com/%1.onmicrosoft.com/%2")
        .arg(host, QString::fromLatin1(QUrl::toPercentEncoding(policy)));
}

std::optional<QString> identityAuthorityOverride() {
    const std::optional<QString> value = developmentVariable("QORVIN_IDENTITY_AUTHORITY");
    if (value)
        requireSecureEndpoint("QORVIN_IDENTITY_AUTHORITY", *value);
    return value;
}

} // namespace qorvin
