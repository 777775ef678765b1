#include "config/secure_endpoint.h"

#include "config/env.h"

#include <QHostAddress>

namespace qorvin {

namespace {

bool isLoopbackHost(const QString &host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool isSecureEndpoint(const QUrl &url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    return scheme == u"http" && isLoopbackHost(url.host());
}

void requireSecureEndpoint(const char *key, const QString &value) {
    if (isSecureEndpoint(QUrl(value, QUrl::StrictMode)))
        return;
    throw EnvError(
        QStringLiteral("%1 must be an https address (plain http only on this machine's loopback, "
                       "127.0.0.1 or localhost), not \"%2\"")
            .arg(QString::fromLatin1(key), value)
            .toStdString());
}

} // namespace qorvin
