// The check every configured endpoint passes, on arbitrary text: what it lets through is https
// with a host, or plain http to this machine's loopback, and nothing else.
#include "config/env.h"
#include "config/secure_endpoint.h"

#include <QHostAddress>
#include <QUrl>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    bool accepted = true;
    try {
        qorvin::requireSecureEndpoint("BASEURL_GRAPHQL", text);
    } catch (const qorvin::EnvError &) {
        accepted = false;
    }
    if (!accepted)
        return 0;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        __builtin_trap();
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return 0;
    if (scheme != QLatin1String("http"))
        __builtin_trap();
    const QString host = url.host();
    const QHostAddress address(host);
    const bool loopback = host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
                          (!address.isNull() && address.isLoopback());
    if (!loopback)
        __builtin_trap();
    return 0;
}
