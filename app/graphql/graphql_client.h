#pragma once

#include "core/reply_limits.h"
#include "graphql/http_log_interceptor.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace qorvin {

// The one GraphQL client: every operation, queries included, is a JSON POST to the endpoint.
// Before each request it asks for the access token; a token gives "Authorization: Bearer …",
// none gives no header. Nothing is cached: every call goes to the server. TLS verification
// stays on; redirects are followed only within the endpoint's origin, so the token never
// reaches another server. Each exchange is bounded in time and answer size. Requests still under
// way when the client goes are aborted: they fail, so whoever awaits them carries on.
class GraphQlClient : public QObject {
    Q_OBJECT
public:
    using TokenSource = std::function<QCoro::Task<std::optional<QString>>()>;

    // A search answer of a few hundred devices is well under a megabyte.
    static constexpr ReplyLimits kDefaultLimits{std::chrono::seconds(30), 4 * 1024 * 1024};

    GraphQlClient(QUrl endpoint, TokenSource tokenSource, HttpLogInterceptor logger,
                  QObject *parent = nullptr);
    ~GraphQlClient() override;

    // Runs one operation and gives the answer's `data` member (undefined when the answer has
    // none). Fails with GraphQlOperationError when the transport fails or the answer carries
    // GraphQL errors, when it runs past its limits, or when the client goes before the answer
    // comes; a failure of the token
    // source passes through unchanged.
    QCoro::Task<QJsonValue> run(QString document, QJsonObject variables);

    const QUrl &endpoint() const { return endpoint_; }
    void setLimits(ReplyLimits limits) { limits_ = limits; }

private:
    QUrl endpoint_;
    TokenSource tokenSource_;
    HttpLogInterceptor logger_;
    QNetworkAccessManager *network_;
    ReplyLimits limits_ = kDefaultLimits;
    bool closing_ = false;
};

} // namespace qorvin
