#pragma once

#include "auth/identity_client.h"
#include "auth/oauth_client_config.h"
#include "core/reply_limits.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace qorvin {

class AuthorizationBrowser;
class CredentialStore;

// The tokens the provider gave, as kept in the credential store.
struct StoredTokens {
    QString accessToken;
    QString refreshToken;
    std::optional<QDateTime> expiresAt;
};

// One refresh under way: whoever needs a refresh meanwhile waits for this one, since a provider
// that rotates refresh tokens treats a second use of the old one as theft and ends the sign-in.
class RefreshRound : public QObject {
    Q_OBJECT
public:
    std::optional<StoredTokens> result;
Q_SIGNALS:
    void ended();
};

// The OAuth 2.0 authorization-code client for Azure AD B2C: PKCE (S256) and a checked `state`;
// the provider's page opens in the browser the root context offers; tokens are kept under the
// token identifier in the credential store and refreshed with the refresh token. Token requests
// are bounded in time and answer size and never follow a redirect to another origin. After a
// sign-out, no answer still under way stores tokens.
class AzureB2cClient : public QObject, public IdentityClient {
    Q_OBJECT
public:
    // `authority` is the base before "/oauth2/v2.0/…". `browser` overrides the root context's
    // (command line, tests); null means ask the navigator key at sign-in.
    AzureB2cClient(OAuthClientConfig config, QString authority,
                   std::shared_ptr<CredentialStore> store, QObject *parent = nullptr);
    ~AzureB2cClient() override;

    QCoro::Task<LoginResult> login() override;
    // Why the latest sign-in failed; empty after one that did not.
    const QString &lastLoginFailure() const { return lastLoginFailure_; }
    QCoro::Task<std::optional<QString>> getAccessToken() override;
    QCoro::Task<> logout() override;

    // Token answers are a few kilobytes.
    static constexpr ReplyLimits kDefaultLimits{std::chrono::seconds(15), 256 * 1024};

    void setBrowser(AuthorizationBrowser *browser) { browser_ = browser; }
    void setLimits(ReplyLimits limits) { limits_ = limits; }
    QUrl authorizationEndpoint() const;
    QUrl tokenEndpoint() const;

private:
    struct TokenAnswer {
        std::optional<StoredTokens> tokens;
        QString error;
    };

    QCoro::Task<LoginResult> signIn();
    QCoro::Task<TokenAnswer> requestTokens(QList<QPair<QString, QString>> form);
    QCoro::Task<std::optional<StoredTokens>> refresh(QString refreshToken);
    QCoro::Task<std::optional<StoredTokens>> refreshOnce(QString refreshToken);
    QCoro::Task<std::optional<StoredTokens>> storedTokens();
    // Keeps the tokens unless a sign-out came after `signInRound` began; gives whether it did.
    QCoro::Task<bool> keep(StoredTokens tokens, quint64 signInRound);
    AuthorizationBrowser *currentBrowser() const;

    OAuthClientConfig config_;
    QString authority_;
    std::shared_ptr<CredentialStore> store_;
    QNetworkAccessManager *network_;
    AuthorizationBrowser *browser_ = nullptr;
    ReplyLimits limits_ = kDefaultLimits;
    QString lastLoginFailure_;
    std::optional<StoredTokens> tokens_;
    bool loaded_ = false;
    // Counts sign-outs: tokens asked for before the latest one are never kept.
    quint64 signOuts_ = 0;
    std::shared_ptr<RefreshRound> refreshing_;
};

} // namespace qorvin
