#include "support/http_authorization_browser.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace qorvin::test {

QCoro::Task<std::optional<QUrl>> HttpAuthorizationBrowser::browse(QUrl authorizeUrl,
                                                                  QUrl redirectUri) {
    if (forgedRedirect) {
        const QUrl forged = *forgedRedirect;
        co_return forged;
    }
    QNetworkAccessManager network;
    QUrl next = authorizeUrl;
    for (int hop = 0; hop < 5; ++hop) {
        if (next.toString().startsWith(redirectUri.toString()))
            co_return next;
        QNetworkRequest request(next);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply *reply = network.get(request);
        co_await qCoro(reply).waitForFinished();
        const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        reply->deleteLater();
        if (location.isEmpty())
            co_return std::nullopt;
        next = next.resolved(location);
    }
    co_return std::nullopt;
}

} // namespace qorvin::test
