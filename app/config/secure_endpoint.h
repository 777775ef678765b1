#pragma once

#include <QString>
#include <QUrl>

namespace qorvin {

// An endpoint the app sends tokens or data to: https with a host, or plain http only to this
// machine's loopback (the stand-in servers, a local proxy).
bool isSecureEndpoint(const QUrl &url);

// Fails with an EnvError naming `key` when `value` is not such an endpoint.
void requireSecureEndpoint(const char *key, const QString &value);

} // namespace qorvin
