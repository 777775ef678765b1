#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <QString>

#include <functional>

namespace qorvin {

// Logs the GraphQL client's HTTP traffic: method and URL of every request, status of every
// response, the details of every error; bodies only when `exposeBodies`. Headers are never
// logged from requests, and credentials never at all. A failure while formatting a record is
// swallowed: logging never affects a request.
class HttpLogInterceptor {
public:
    using Sink = std::function<void(const QString &message, bool isError)>;

    HttpLogInterceptor(bool exposeBodies, Sink sink);

    void onRequest(const QString &method, const QUrl &url, const QByteArray &body) const;
    void onResponse(const QUrl &url, int status, const QString &statusMessage,
                    const QByteArray &body) const;
    void onError(const QUrl &url, int status, const QString &message, const QByteArray &body,
                 const QList<QPair<QByteArray, QByteArray>> &headers) const;

private:
    void write(const std::function<QString()> &format, bool isError) const;

    bool exposeBodies_;
    Sink sink_;
};

} // namespace qorvin
