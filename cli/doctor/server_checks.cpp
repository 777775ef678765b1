/*
 * Puts one question each to the sign-in provider and the GraphQL server and judges the answers.
 * Both checks build a request, await exchange, and read the Exchange it returns in the same order:
 * transport failure, then HTTP status, then the JSON content. Each check keeps its own network
 * manager in its coroutine frame, so it outlives the exchange that borrows it. The first step that
 * fails ends the check with a detail naming the settings to look at.
 */
#include "doctor/server_checks.h"

#include "config/secure_endpoint.h"
#include "core/reply_finished.h"
#include "core/reply_limits.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace qorvin::cli {

namespace {

using Status = SetupCheck::Status;

// Both documents are small; anything larger is not what was asked for.
constexpr qint64 kAnswerBytes = 256 * 1024;

// An HTTP error is not a `failure`: a 404 leaves that field empty and sets httpStatus to 404, so
// that the caller can explain what the status means for its server.
struct Exchange {
    // Why there is no usable answer; empty when there is one.
    QString failure;
    int httpStatus = 0;
    QByteArray body;
};

// A null `post` sends a GET; any other value, even an empty one, is sent as a POST. `network` is
// held by reference across the wait, so the caller must keep it alive until the task is done.
QCoro::Task<Exchange> exchange(QNetworkAccessManager &network, QNetworkRequest request,
                               std::chrono::milliseconds deadline, QByteArray post = {}) {
    // Changes the request, so it has to come before get or post sends it.
    followSameOriginRedirectsOnly(request);
    std::unique_ptr<QNetworkReply> reply(post.isNull() ? network.get(request)
                                                       : network.post(request, post));
    // Set up before the wait, so that the deadline and the size limit cover the whole transfer.
    // Being declared after `reply`, it and `finished` are destroyed first, while the reply they
    // were given still exists.
    const ReplyLimit limit(reply.get(), {deadline, kAnswerBytes});
    ReplyFinished finished(reply.get());
    co_await finished;
    Exchange result;
    // Without any HTTP response the attribute is invalid and toInt gives 0, which is tested below.
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    // The limit's reason goes first because it says more than the reply's general error text. That
    // text is used only when no HTTP status arrived at all.
    if (!limit.failure().isEmpty())
        result.failure = limit.failure();
    else if (result.httpStatus == 0)
        result.failure = reply->errorString();
    co_return result;
}

// Strict parsing gives an empty host for a malformed address. Lower case makes EXAMPLE.com and
// example.com compare equal; port and path play no part.
QString hostOf(const QString &address) {
    return QUrl(address, QUrl::StrictMode).host().toLower();
}

} // namespace

QCoro::Task<SetupCheck> checkIdentityProvider(QString authority) {
    const QString name = QStringLiteral("identity provider");
    // The path is appended to the authority as it stands, so the authority must end without a
    // slash.
    const QUrl discovery(authority + QStringLiteral("/v2.0/.well-known/openid-configuration"),
                         QUrl::StrictMode);
    QNetworkAccessManager network;
    const Exchange answer =
        co_await exchange(network, QNetworkRequest(discovery), kIdentityProviderWait);
    const QString where = discovery.toString();
    if (!answer.failure.isEmpty())
        co_return SetupCheck{name, Status::fail,
                             QStringLiteral("%1: %2. Check AZURE_TENANT (or AZURE_AUTHORITY) and "
                                            "that this computer reaches %3 (firewall, proxy)")
                                 .arg(where, answer.failure, discovery.host())};
    if (answer.httpStatus != 200)
        co_return SetupCheck{name, Status::fail,
                             QStringLiteral("%1 answered HTTP %2: the provider does not know this "
                                            "tenant or user flow; check AZURE_TENANT and "
                                            "AZURE_B2C_POLICY (or AZURE_AUTHORITY)")
                                 .arg(where)
                                 .arg(answer.httpStatus)};
    // No separate test for broken JSON is needed: text that does not parse becomes an empty
    // object, its three values come out as empty strings, and the next test rejects them.
    const QJsonObject document = QJsonDocument::fromJson(answer.body).object();
    const QString issuer = document.value(QStringLiteral("issuer")).toString();
    const QString authorize = document.value(QStringLiteral("authorization_endpoint")).toString();
    const QString token = document.value(QStringLiteral("token_endpoint")).toString();
    if (issuer.isEmpty() || authorize.isEmpty() || token.isEmpty())
        co_return SetupCheck{name, Status::fail,
                             QStringLiteral("%1 is not an OpenID configuration (it lacks an "
                                            "issuer, authorization or token endpoint): check "
                                            "AZURE_AUTHORITY")
                                 .arg(where)};
    const QString host = hostOf(authority);
    for (const QString &endpoint : {authorize, token}) {
        // The sign-in sends the user to one of these endpoints and its code to the other, so both
        // have to be secure and on the authority's own host. The issuer is not compared, only
        // shown. The first endpoint that does not fit ends the check.
        if (hostOf(endpoint) != host || !isSecureEndpoint(QUrl(endpoint, QUrl::StrictMode)))
            co_return SetupCheck{
                name, Status::fail,
                QStringLiteral("%1 names the endpoint %2, which is not an https address on %3: "
                               "the authority is not this provider's; check AZURE_AUTHORITY")
                    .arg(where, endpoint, host)};
    }
    co_return SetupCheck{name, Status::ok,
                         QStringLiteral("%1 answers (issuer %2)").arg(authority, issuer)};
}

QCoro::Task<SetupCheck> checkGraphQlServer(QUrl endpoint) {
    const QString name = QStringLiteral("graphql server");
    QNetworkRequest request(endpoint);
    // Without this header Qt would label the body as form data.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkAccessManager network;
    // __typename can be asked of any GraphQL schema, so the query needs no knowledge of this
    // server's types. The non-null body makes exchange send a POST.
    const Exchange answer = co_await exchange(network, request, kGraphQlWait,
                                              QByteArrayLiteral(R"({"query":"{ __typename }"})"));
    const QString where = endpoint.toString();
    if (!answer.failure.isEmpty())
        co_return SetupCheck{name, Status::fail,
                             QStringLiteral("%1: %2. Check BASEURL_GRAPHQL and that this "
                                            "computer reaches %3 (firewall, proxy)")
                                 .arg(where, answer.failure, endpoint.host())};
    // A server that answers only signed-in users still answers.
    if (answer.httpStatus == 401 || answer.httpStatus == 403)
        co_return SetupCheck{name, Status::ok,
                             QStringLiteral("%1 answers (HTTP %2: it asks for a sign-in)")
                                 .arg(where)
                                 .arg(answer.httpStatus)};
    // Each step of this chain yields an empty object when the answer has another shape, so an HTML
    // page simply ends up without a __typename.
    const QJsonObject data =
        QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("data")).toObject();
    // Status 200 alone is not enough, since a web server may answer a wrong path with an ordinary
    // page. {"data":{"__typename":"Query"}} passes.
    if (answer.httpStatus != 200 || !data.value(QStringLiteral("__typename")).isString())
        co_return SetupCheck{name, Status::fail,
                             QStringLiteral("%1 answered HTTP %2 without a GraphQL answer: "
                                            "check BASEURL_GRAPHQL (the path too)")
                                 .arg(where)
                                 .arg(answer.httpStatus)};
    co_return SetupCheck{name, Status::ok, where + QStringLiteral(" answers")};
}

} // namespace qorvin::cli
