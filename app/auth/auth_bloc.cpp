#include "auth/auth_bloc.h"

#include "app_logger.h"
#include "auth/jwt_payload.h"
#include "core/log_hub.h"
#include "core/preference_store.h"
#include "core/system_clock.h"
#include "fhir/repositories/practitioner_role_gql_repository.h"
#include "fhir/repositories/user_gql_repository.h"

#include <QPointer>

#include <cmath>
#include <exception>

namespace qorvin {

namespace {

QString describe(const std::exception_ptr &error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

AuthBloc::AuthBloc(SystemClock &clock, IdentityClientSource &clientProvider,
                   PractitionerRoleGqlRepository &practitionerRoles, PreferenceStore &preferences,
                   UserGqlRepository &users, QObject *parent)
    : StateHolder<AuthState>(AuthState(Busy{}), parent)
    , clock_(clock)
    , clientProvider_(clientProvider)
    , practitionerRoles_(practitionerRoles)
    , preferences_(preferences)
    , users_(users) {
    _initialize();
}

void AuthBloc::add(const AuthEvent &event) {
    const QString text = toString(event);
    LogHub().debug(QStringLiteral("AuthBloc event: ") + text);
    Q_EMIT eventAdded(text);
    AuthState next;
    if (const LoggedIn *in = std::get_if<LoggedIn>(&event))
        next = AuthState(Authenticated{in->userReference, in->practitionerRoles});
    else if (std::holds_alternative<LoggedOut>(event))
        next = AuthState(Unauthenticated{});
    else
        next = AuthState(Busy{});
    LogHub().debug(QStringLiteral("AuthBloc transition on %1: %2 -> %3")
                       .arg(text.section(u'(', 0, 0), state().toString(), next.toString()));
    publishAlways(std::move(next));
}

void AuthBloc::_initialize() {
    add(RequestSent{});
    if (preferences_.getBool(anonymousLoginStorageKey).value_or(false)) {
        add(LoggedIn{});
        return;
    }
    // One turn of the event loop first, so the requests never start inside the constructor,
    // before whoever creates this holder can hand it out (registry, tests). A call queued to
    // this holder is dropped if the holder goes first, so no check is left waiting for a turn
    // (a coroutine suspended on a timer of its own would stay behind when none comes).
    QMetaObject::invokeMethod(
        this, [this] { _checkStoredSignIn(); }, Qt::QueuedConnection);
}

QCoro::Task<> AuthBloc::_checkStoredSignIn() {
    QPointer<AuthBloc> self(this);
    std::exception_ptr failure;
    bool valid = false;
    bool mustResetPassword = false;
    try {
        const std::optional<QString> token = co_await getAccessToken(false);
        valid = isValidToken(token);
        mustResetPassword = _checkIfResetPassword(token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure && !valid) {
        add(LoggedOut{});
        co_return;
    }
    // getAccessToken has already signed out for the reset; a lookup now would sign the user
    // in again without tokens.
    if (!failure && mustResetPassword)
        co_return;
    if (!failure) {
        try {
            co_await lookUpUser();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure && self) {
        AppLogger::instance().e(QStringLiteral("Checking the stored sign-in failed"),
                                describe(failure));
        add(LoggedOut{});
    }
}

QCoro::Task<> AuthBloc::lookUpUser() {
    QPointer<AuthBloc> self(this);
    const std::optional<QString> reference = co_await users_.myUserReference();
    const PractitionerRoleSearchParameters search{.practitioner = reference};
    const auto cursor = co_await practitionerRoles_.search(search);
    if (!self)
        co_return;
    QList<PractitionerRole> roles;
    for (const auto &edge : cursor.edges)
        roles.append(edge.resource);
    if (!reference)
        add(LoggedOut{});
    else
        add(LoggedIn{reference, roles});
}

QCoro::Task<bool> AuthBloc::authenticate() {
    const bool result = co_await _authenticateWithClient(clientProvider_.getClient());
    co_return result;
}

QCoro::Task<bool> AuthBloc::_authenticateWithClient(IdentityClient &client) {
    QPointer<AuthBloc> self(this);
    std::exception_ptr failure;
    bool result = false;
    try {
        add(RequestSent{});
        const LoginResult login = co_await client.login();
        std::optional<QString> accessToken;
        if (const auto *failed = std::get_if<LoginFailure>(&login))
            AppLogger::instance().e(QStringLiteral("Signing in failed"), failed->description);
        else
            accessToken = std::get<LoginToken>(login).accessToken;
        if (!self)
            co_return false;
        if (!accessToken) {
            add(LoggedOut{});
        } else if (!isValidToken(accessToken)) {
            add(LoggedOut{});
            result = true;
        } else if (_checkIfResetPassword(accessToken)) {
            // The provider asks for a new password: sign out rather than look the user up,
            // which would end signed in while the tokens are gone.
            result = true;
            co_await logout();
        } else {
            preferences_.setBool(anonymousLoginStorageKey, false);
            result = true;
            co_await lookUpUser();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        AppLogger::instance().e(QStringLiteral("There was an error when logging in"),
                                describe(failure), AppLogger::currentStackTrace());
        if (self)
            add(LoggedOut{});
        co_return false;
    }
    co_return result;
}

bool AuthBloc::isValidToken(const std::optional<QString> &token) const {
    if (!token)
        return false;
    try {
        const QJsonValue exp = jwtPayload(*token).value(QStringLiteral("exp"));
        if (!exp.isDouble())
            return false;
        const double nowSeconds = double(clock_.now().toMSecsSinceEpoch()) / 1000.0;
        return std::isfinite(exp.toDouble()) && nowSeconds < exp.toDouble();
    } catch (const TokenFormatError &) {
        return false;
    }
}

bool AuthBloc::_checkIfResetPassword(const std::optional<QString> &token) const {
    if (!token)
        return false;
    const QJsonObject payload = jwtPayload(*token);
    if (payload.isEmpty() || !payload.contains(QStringLiteral("isForgotPassword")))
        return false;
    const QJsonValue flag = payload.value(QStringLiteral("isForgotPassword"));
    if (!flag.isBool())
        throw TokenFormatError("isForgotPassword is not a boolean");
    return flag.toBool();
}

QCoro::Task<std::optional<QString>> AuthBloc::getAccessToken(bool logoutIfTokenInvalid) {
    QPointer<AuthBloc> self(this);
    const std::optional<QString> token = co_await clientProvider_.getClient().getAccessToken();
    if (!self)
        co_return token;
    if (logoutIfTokenInvalid && !isValidToken(token) && !state().isLoggedInAnonymously())
        logout();
    if (_checkIfResetPassword(token))
        co_await logout();
    co_return token;
}

QCoro::Task<> AuthBloc::logout() {
    QPointer<AuthBloc> self(this);
    add(RequestSent{});
    std::exception_ptr failure;
    try {
        co_await clientProvider_.getClient().logout();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        add(LoggedOut{});
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace qorvin
