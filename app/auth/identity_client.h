#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>
#include <variant>

namespace qorvin {

// The outcome of a sign-in at the identity provider.
struct LoginFailure {
    QString description;
};
struct LoginToken {
    // May be absent even on success.
    std::optional<QString> accessToken;
};
using LoginResult = std::variant<LoginFailure, LoginToken>;

// The identity-provider client as the authentication state machine uses it.
class IdentityClient {
public:
    virtual ~IdentityClient() = default;
    // Signs in, interactively unless the stored refresh token still works; a token obtained is
    // stored.
    virtual QCoro::Task<LoginResult> login() = 0;
    // The stored access token while it is valid, else a refreshed one; absent when none.
    virtual QCoro::Task<std::optional<QString>> getAccessToken() = 0;
    // Forgets the stored tokens and the provider page's sign-in cookies.
    virtual QCoro::Task<> logout() = 0;
};

// Gives the identity-provider client; built once, on first request.
class IdentityClientSource {
public:
    virtual ~IdentityClientSource() = default;
    virtual IdentityClient &getClient() = 0;
};

} // namespace qorvin
