#include "graphql/graphql_client.h"

#include "core/reply_finished.h"
#include "graphql/graphql_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

namespace qorvin {

namespace {

QStringList graphqlErrorsOf(const QJsonObject &answer) {
    QStringList errors;
    for (const QJsonValue &error : answer.value(QStringLiteral("errors")).toArray()) {
        const QString message = error.toObject().value(QStringLiteral("message")).toString();
        errors.append(
            message.isEmpty()
                ? QString::fromUtf8(QJsonDocument(error.toObject()).toJson(QJsonDocument::Compact))
                : message);
    }
    return errors;
}

GraphQlOperationError closedError() {
    return GraphQlOperationError({}, QStringLiteral("the GraphQL client was closed"));
}

} // namespace

GraphQlClient::GraphQlClient(QUrl endpoint, TokenSource tokenSource, HttpLogInterceptor logger,
                             QObject *parent)
    : QObject(parent)
    , endpoint_(std::move(endpoint))
    , tokenSource_(std::move(tokenSource))
    , logger_(std::move(logger))
    , network_(new QNetworkAccessManager(this)) {}

GraphQlClient::~GraphQlClient() {
    // Now, while the members still live: the operations waiting for these replies resume here
    // and end with an error instead of staying suspended for good.
    closing_ = true;
    abortRunningReplies(*network_);
}

QCoro::Task<QJsonValue> GraphQlClient::run(QString document, QJsonObject variables) {
    QPointer<GraphQlClient> self(this);
    if (closing_)
        throw closedError();
    QNetworkRequest request(endpoint_);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    followSameOriginRedirectsOnly(request);
    std::optional<QString> token;
    if (tokenSource_) {
        // A copy: the client may go while the token is awaited, and its source with it.
        const TokenSource source = tokenSource_;
        const std::optional<QString> given = co_await source();
        token = given;
    }
    if (!self || closing_)
        throw closedError();
    if (token)
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());

    QJsonObject body{{QStringLiteral("query"), document}};
    if (!variables.isEmpty())
        body.insert(QStringLiteral("variables"), variables);
    const QByteArray payload = QJsonDocument(body).toJson(QJsonDocument::Compact);

    logger_.onRequest(QStringLiteral("POST"), endpoint_, payload);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        network_->post(request, payload), [](QNetworkReply *r) { r->deleteLater(); });
    const ReplyLimit limit(reply.get(), limits_);
    ReplyFinished finished(reply.get());
    co_await finished;
    if (closing_)
        throw closedError();

    const QString cutShort = limit.failure();
    const QByteArray answerBytes = cutShort.isEmpty() ? reply->readAll() : QByteArray();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const bool transportFailed = reply->error() != QNetworkReply::NoError;
    const QString transportError = cutShort.isEmpty() ? reply->errorString() : cutShort;
    if (transportFailed)
        logger_.onError(endpoint_, status, transportError, answerBytes, reply->rawHeaderPairs());
    else
        logger_.onResponse(endpoint_, status, reason, answerBytes);

    QJsonParseError parseError;
    const QJsonDocument answer = QJsonDocument::fromJson(answerBytes, &parseError);
    const QStringList graphqlErrors =
        answer.isObject() ? graphqlErrorsOf(answer.object()) : QStringList();
    if (transportFailed)
        throw GraphQlOperationError(graphqlErrors, transportError);
    if (!answer.isObject())
        throw GraphQlOperationError({}, QStringLiteral("The answer is not a JSON object: ") +
                                            parseError.errorString());
    if (!graphqlErrors.isEmpty())
        throw GraphQlOperationError(graphqlErrors, std::nullopt);
    co_return answer.object().value(QStringLiteral("data"));
}

} // namespace qorvin
