#pragma once

#include "auth/auth_state.h"
#include "auth/identity_client.h"
#include "core/state_holder.h"

#include <QCoroTask>

#include <optional>

namespace qorvin {

class PractitionerRoleGqlRepository;
class PreferenceStore;
class SystemClock;
class UserGqlRepository;

// Knows whether somebody is signed in: drives the sign-in, checks the stored token, looks the
// user up on the FHIR server and hands out the access token for every GraphQL request. Every
// event publishes a fresh state, also one of the same kind.
class AuthBloc : public StateHolder<AuthState> {
    Q_OBJECT
public:
    static inline const QString anonymousLoginStorageKey =
        QStringLiteral("AuthBloc_anonymousLoginStorageKey");

    // Starts the start-up check at once, without waiting for it.
    AuthBloc(SystemClock &clock, IdentityClientSource &clientProvider,
             PractitionerRoleGqlRepository &practitionerRoles, PreferenceStore &preferences,
             UserGqlRepository &users, QObject *parent = nullptr);

    void add(const AuthEvent &event);

    // Interactive sign-in. True when the provider gave an access token.
    QCoro::Task<bool> authenticate();
    // The access token for a request. With `logoutIfTokenInvalid`, an invalid token signs a
    // non-anonymous user out (not waited for); a token asking for a password reset signs out
    // and waits. The token is given in both cases. Fails with TokenFormatError for a token that
    // is not a readable JSON Web Token.
    QCoro::Task<std::optional<QString>> getAccessToken(bool logoutIfTokenInvalid = false);
    // Valid strictly before its `exp`; anything unreadable is not valid.
    bool isValidToken(const std::optional<QString> &token) const;
    // Ends in Unauthenticated; a failure of the provider's sign-out is then passed on.
    QCoro::Task<> logout();

Q_SIGNALS:
    // Every event added, in order (for the state-holder observer).
    void eventAdded(const QString &event);

private:
    // The start-up check: its first steps at once, the token and the user lookup after a turn
    // of the event loop.
    void _initialize();
    QCoro::Task<> _checkStoredSignIn();
    QCoro::Task<bool> _authenticateWithClient(IdentityClient &client);
    QCoro::Task<> lookUpUser();
    bool _checkIfResetPassword(const std::optional<QString> &token) const;

    SystemClock &clock_;
    IdentityClientSource &clientProvider_;
    PractitionerRoleGqlRepository &practitionerRoles_;
    PreferenceStore &preferences_;
    UserGqlRepository &users_;
};

} // namespace qorvin
