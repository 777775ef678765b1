#include "auth/azure_b2c_client.h"

#include "app_logger.h"
#include "auth/authorization_browser.h"
#include "auth/credential_store.h"
#include "auth/redirect_address.h"
#include "core/navigator_key.h"
#include "core/reply_finished.h"
#include "core/signal_wait.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace qorvin {

namespace {

QByteArray base64Url(const QByteArray &bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// 32 random bytes from the system's secure source, base64url-encoded (43 characters).
QByteArray randomText() {
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          bytes.size() / sizeof(quint32));
    return base64Url(bytes);
}

QByteArray encodeTokens(const StoredTokens &tokens) {
    QJsonObject json{{QStringLiteral("access_token"), tokens.accessToken},
                     {QStringLiteral("refresh_token"), tokens.refreshToken}};
    if (tokens.expiresAt)
        json.insert(QStringLiteral("expires_at"), tokens.expiresAt->toMSecsSinceEpoch());
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

std::optional<StoredTokens> decodeTokens(const QByteArray &bytes) {
    const QJsonObject json = QJsonDocument::fromJson(bytes).object();
    if (json.isEmpty())
        return std::nullopt;
    StoredTokens tokens{json.value(QStringLiteral("access_token")).toString(),
                        json.value(QStringLiteral("refresh_token")).toString(), std::nullopt};
    if (json.value(QStringLiteral("expires_at")).isDouble())
        tokens.expiresAt = QDateTime::fromMSecsSinceEpoch(
            qint64(json.value(QStringLiteral("expires_at")).toDouble()), Qt::UTC);
    return tokens;
}

bool isFresh(const StoredTokens &tokens) {
    return !tokens.accessToken.isEmpty() &&
           (!tokens.expiresAt || QDateTime::currentDateTimeUtc() < *tokens.expiresAt);
}

} // namespace

AzureB2cClient::AzureB2cClient(OAuthClientConfig config, QString authority,
                               std::shared_ptr<CredentialStore> store, QObject *parent)
    : QObject(parent)
    , config_(std::move(config))
    , authority_(std::move(authority))
    , store_(std::move(store))
    , network_(new QNetworkAccessManager(this)) {
    while (authority_.endsWith(u'/'))
        authority_.chop(1);
}

AzureB2cClient::~AzureB2cClient() = default;

QUrl AzureB2cClient::authorizationEndpoint() const {
    return QUrl(authority_ + QStringLiteral("/oauth2/v2.0/authorize"));
}

QUrl AzureB2cClient::tokenEndpoint() const {
    return QUrl(authority_ + QStringLiteral("/oauth2/v2.0/token"));
}

AuthorizationBrowser *AzureB2cClient::currentBrowser() const {
    if (browser_)
        return browser_;
    RootContext *context = config_.navigatorKey ? config_.navigatorKey->currentContext() : nullptr;
    return context ? context->authorizationBrowser() : nullptr;
}

QCoro::Task<std::optional<StoredTokens>> AzureB2cClient::storedTokens() {
    if (!loaded_) {
        loaded_ = true;
        // No co_await inside conditions: GCC 12 destroys such temporaries twice, and with
        // implicitly shared texts that corrupts the copies that stay.
        const std::optional<QByteArray> bytes = co_await store_->read(config_.tokenIdentifier);
        if (bytes)
            tokens_ = decodeTokens(*bytes);
    }
    // A copy: QCoro moves from a non-const lvalue given to co_return, which would empty the
    // member.
    const std::optional<StoredTokens> tokens = tokens_;
    co_return tokens;
}

QCoro::Task<bool> AzureB2cClient::keep(StoredTokens tokens, quint64 signInRound) {
    if (signInRound != signOuts_)
        co_return false;
    tokens_ = tokens;
    loaded_ = true;
    const QByteArray secret = encodeTokens(tokens);
    co_await store_->write(config_.tokenIdentifier, secret);
    if (signInRound == signOuts_)
        co_return true;
    // A sign-out came while the secret was being written: take it out again.
    co_await store_->remove(config_.tokenIdentifier);
    co_return false;
}

QCoro::Task<AzureB2cClient::TokenAnswer>
AzureB2cClient::requestTokens(QList<QPair<QString, QString>> form) {
    QUrlQuery body;
    for (const auto &[name, value] : form)
        body.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    QNetworkRequest request(tokenEndpoint());
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    followSameOriginRedirectsOnly(request);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        network_->post(request, body.query(QUrl::FullyEncoded).toLatin1()),
        [](QNetworkReply *r) { r->deleteLater(); });
    const ReplyLimit limit(reply.get(), limits_);
    ReplyFinished finished(reply.get());
    co_await finished;
    const QString cutShort = limit.failure();
    if (!cutShort.isEmpty())
        co_return TokenAnswer{std::nullopt, QStringLiteral("The identity provider cannot be "
                                                           "used: ") +
                                                cutShort};
    const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object();
    if (reply->error() != QNetworkReply::NoError) {
        const QString description = json.value(QStringLiteral("error_description")).toString();
        co_return TokenAnswer{std::nullopt,
                              description.isEmpty() ? reply->errorString() : description};
    }
    StoredTokens tokens{json.value(QStringLiteral("access_token")).toString(),
                        json.value(QStringLiteral("refresh_token")).toString(), std::nullopt};
    if (json.value(QStringLiteral("expires_in")).isDouble())
        tokens.expiresAt = QDateTime::currentDateTimeUtc().addSecs(
            qint64(json.value(QStringLiteral("expires_in")).toDouble()));
    co_return TokenAnswer{tokens, {}};
}

QCoro::Task<std::optional<StoredTokens>> AzureB2cClient::refresh(QString refreshToken) {
    if (refreshing_) {
        // A copy: the round must outlive its end signal, which reaches us queued.
        const std::shared_ptr<RefreshRound> round = refreshing_;
        SignalWait ended(round.get(), &RefreshRound::ended);
        co_await ended;
        const std::optional<StoredTokens> shared = round->result;
        co_return shared;
    }
    const auto round = std::make_shared<RefreshRound>();
    refreshing_ = round;
    QPointer<AzureB2cClient> self(this);
    std::optional<StoredTokens> tokens;
    std::exception_ptr failure;
    try {
        tokens = co_await refreshOnce(refreshToken);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && refreshing_ == round)
        refreshing_.reset();
    round->result = tokens;
    Q_EMIT round->ended();
    if (failure)
        std::rethrow_exception(failure);
    co_return tokens;
}

QCoro::Task<std::optional<StoredTokens>> AzureB2cClient::refreshOnce(QString refreshToken) {
    QPointer<AzureB2cClient> self(this);
    const quint64 round = signOuts_;
    const QList<QPair<QString, QString>> form{
        {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
        {QStringLiteral("refresh_token"), refreshToken},
        {QStringLiteral("client_id"), config_.clientId},
        {QStringLiteral("scope"), config_.scope}};
    const TokenAnswer answer = co_await requestTokens(form);
    if (!self)
        co_return std::nullopt;
    if (!answer.tokens) {
        AppLogger::instance().e(QStringLiteral("Refreshing the sign-in failed"), answer.error);
        co_return std::nullopt;
    }
    StoredTokens tokens = *answer.tokens;
    // Providers may keep the refresh token and send none back.
    if (tokens.refreshToken.isEmpty())
        tokens.refreshToken = refreshToken;
    const bool kept = co_await keep(tokens, round);
    if (!kept)
        co_return std::nullopt;
    co_return tokens;
}

QCoro::Task<LoginResult> AzureB2cClient::login() {
    QPointer<AzureB2cClient> self(this);
    const LoginResult result = co_await signIn();
    if (self) {
        const auto *failure = std::get_if<LoginFailure>(&result);
        lastLoginFailure_ = failure ? failure->description : QString();
    }
    co_return result;
}

QCoro::Task<LoginResult> AzureB2cClient::signIn() {
    QPointer<AzureB2cClient> self(this);
    // A secret service that did not answer at start-up is asked again now.
    if (store_->askSecretServiceAgain())
        loaded_ = false;
    const std::optional<StoredTokens> stored = co_await storedTokens();
    if (stored && !stored->refreshToken.isEmpty()) {
        const std::optional<StoredTokens> refreshed = co_await refresh(stored->refreshToken);
        if (refreshed) {
            LoginToken token;
            if (!refreshed->accessToken.isEmpty())
                token.accessToken = refreshed->accessToken;
            co_return token;
        }
    }
    if (!self)
        co_return LoginFailure{QStringLiteral("The sign-in was abandoned")};
    AuthorizationBrowser *browser = currentBrowser();
    if (!browser)
        co_return LoginFailure{QStringLiteral("No context to show the sign-in page in")};

    const QByteArray verifier = randomText();
    const QByteArray challenge =
        base64Url(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256));
    const QString state = QString::fromLatin1(randomText());
    QUrl authorize = authorizationEndpoint();
    const QList<QPair<QString, QString>> parameters{
        {QStringLiteral("client_id"), config_.clientId},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("redirect_uri"), config_.redirectUri},
        {QStringLiteral("response_mode"), QStringLiteral("query")},
        {QStringLiteral("scope"), config_.scope},
        {QStringLiteral("state"), state},
        {QStringLiteral("code_challenge"), QString::fromLatin1(challenge)},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")}};
    QUrlQuery query;
    for (const auto &[name, value] : parameters)
        query.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    authorize.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);

    const QUrl redirectUri(config_.redirectUri);
    const std::optional<QUrl> redirected = co_await browser->browse(authorize, redirectUri);
    if (!self)
        co_return LoginFailure{QStringLiteral("The sign-in was abandoned")};
    if (!redirected)
        co_return LoginFailure{QStringLiteral("The sign-in page was closed")};
    // Whoever caught the redirect, the code is taken only from the registered address.
    if (!isAtRedirectAddress(*redirected, redirectUri))
        co_return LoginFailure{
            QStringLiteral("The sign-in answer did not come back to AZURE_REDIRECT_URI")};
    const QUrlQuery answer(*redirected);
    // A redirect that does not carry our own state was not started by this sign-in.
    if (answer.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != state)
        co_return LoginFailure{QStringLiteral("The sign-in answer does not match its request")};
    if (answer.hasQueryItem(QStringLiteral("error")))
        co_return LoginFailure{
            answer.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded) + u' ' +
            answer.queryItemValue(QStringLiteral("error_description"), QUrl::FullyDecoded)};
    const QString code = answer.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    if (code.isEmpty())
        co_return LoginFailure{QStringLiteral("The sign-in answer carries no code")};

    const quint64 round = signOuts_;
    const QList<QPair<QString, QString>> form{
        {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
        {QStringLiteral("code"), code},
        {QStringLiteral("redirect_uri"), config_.redirectUri},
        {QStringLiteral("client_id"), config_.clientId},
        {QStringLiteral("scope"), config_.scope},
        {QStringLiteral("code_verifier"), QString::fromLatin1(verifier)}};
    const TokenAnswer tokens = co_await requestTokens(form);
    if (!self)
        co_return LoginFailure{QStringLiteral("The sign-in was abandoned")};
    if (!tokens.tokens)
        co_return LoginFailure{tokens.error};
    const StoredTokens obtained = *tokens.tokens;
    const bool kept = co_await keep(obtained, round);
    if (!kept)
        co_return LoginFailure{QStringLiteral("Signed out while the sign-in was under way")};
    LoginToken token;
    if (!obtained.accessToken.isEmpty())
        token.accessToken = obtained.accessToken;
    co_return token;
}

QCoro::Task<std::optional<QString>> AzureB2cClient::getAccessToken() {
    const std::optional<StoredTokens> stored = co_await storedTokens();
    if (!stored)
        co_return std::nullopt;
    if (isFresh(*stored))
        co_return stored->accessToken;
    if (stored->refreshToken.isEmpty())
        co_return std::nullopt;
    const std::optional<StoredTokens> refreshed = co_await refresh(stored->refreshToken);
    if (!refreshed || refreshed->accessToken.isEmpty())
        co_return std::nullopt;
    co_return refreshed->accessToken;
}

QCoro::Task<> AzureB2cClient::logout() {
    ++signOuts_;
    tokens_.reset();
    loaded_ = true;
    if (AuthorizationBrowser *browser = currentBrowser())
        browser->clearCookies();
    co_await store_->remove(config_.tokenIdentifier);
}

} // namespace qorvin
