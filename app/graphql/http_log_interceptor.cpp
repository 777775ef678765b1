#include "graphql/http_log_interceptor.h"

#include <QUrl>

#include <exception>

namespace qorvin {

namespace {

bool isCredentialHeader(const QByteArray &name) {
    const QByteArray lower = name.toLower();
    return lower == "authorization" || lower == "proxy-authorization" || lower == "cookie" ||
           lower == "set-cookie" || lower == "www-authenticate";
}

// Query strings can carry codes and tokens; the log keeps scheme, host and path.
QString loggableUrl(const QUrl &url) {
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

} // namespace

HttpLogInterceptor::HttpLogInterceptor(bool exposeBodies, Sink sink)
    : exposeBodies_(exposeBodies)
    , sink_(std::move(sink)) {}

void HttpLogInterceptor::write(const std::function<QString()> &format, bool isError) const {
    try {
        sink_(format(), isError);
    } catch (...) {
        // A log record must never break the request it describes.
    }
}

void HttpLogInterceptor::onRequest(const QString &method, const QUrl &url,
                                   const QByteArray &body) const {
    write(
        [&] {
            QString line = QStringLiteral("--> %1 %2").arg(method, loggableUrl(url));
            if (exposeBodies_)
                line += u'\n' + QString::fromUtf8(body);
            return line;
        },
        false);
}

void HttpLogInterceptor::onResponse(const QUrl &url, int status, const QString &statusMessage,
                                    const QByteArray &body) const {
    write(
        [&] {
            QString line =
                QStringLiteral("<-- %1 %2 %3").arg(status).arg(statusMessage, loggableUrl(url));
            if (exposeBodies_)
                line += u'\n' + QString::fromUtf8(body);
            return line;
        },
        false);
}

void HttpLogInterceptor::onError(const QUrl &url, int status, const QString &message,
                                 const QByteArray &body,
                                 const QList<QPair<QByteArray, QByteArray>> &headers) const {
    write(
        [&] {
            QString line = QStringLiteral("<-- HTTP error %1 %2: %3")
                               .arg(status)
                               .arg(loggableUrl(url), message);
            line += QStringLiteral("\nresponse data: ") + QString::fromUtf8(body);
            for (const auto &[name, value] : headers) {
                if (!isCredentialHeader(name))
                    line += u'\n' + QString::fromLatin1(name) + QStringLiteral(": ") +
                            QString::fromLatin1(value);
            }
            return line;
        },
        true);
}

} // namespace qorvin
