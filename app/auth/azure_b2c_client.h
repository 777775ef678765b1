#pragma once

#include "auth/identity_client.h"
#include "auth/oauth_client_config.h"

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

// The OAuth 2.0 authorization-code client for Azure AD B2C: PKCE (S256) and a checked `state`;
// the provider's page opens in the browser the root context offers; tokens are kept under the
// token identifier in the credential store and refreshed with the refresh token.
class AzureB2cClient : public QObject, public IdentityClient {
    Q_OBJECT
public:
    // `authority` is the base before "/oauth2/v2.0/…". `browser` overrides the root context's
    // (command line, tests); null means ask the navigator key at sign-in.
    AzureB2cClient(OAuthClientConfig config, QString authority,
                   std::shared_ptr<CredentialStore> store, QObject *parent = nullptr);
    ~AzureB2cClient() override;

    QCoro::Task<LoginResult> login() override;
    QCoro::Task<std::optional<QString>> getAccessToken() override;
    QCoro::Task<> logout() override;

    void setBrowser(AuthorizationBrowser *browser) { browser_ = browser; }
    QUrl authorizationEndpoint() const;
    QUrl tokenEndpoint() const;

private:
    struct TokenAnswer {
        std::optional<StoredTokens> tokens;
        QString error;
    };

    QCoro::Task<TokenAnswer> requestTokens(QList<QPair<QString, QString>> form);
    QCoro::Task<std::optional<StoredTokens>> refresh(QString refreshToken);
    QCoro::Task<std::optional<StoredTokens>> storedTokens();
    QCoro::Task<> keep(StoredTokens tokens);
    AuthorizationBrowser *currentBrowser() const;

    OAuthClientConfig config_;
    QString authority_;
    std::shared_ptr<CredentialStore> store_;
    QNetworkAccessManager *network_;
    AuthorizationBrowser *browser_ = nullptr;
    std::optional<StoredTokens> tokens_;
    bool loaded_ = false;
};

} // namespace qorvin
