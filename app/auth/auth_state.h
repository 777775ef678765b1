#pragma once

#include "fhir/resources/practitioner_role.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace qorvin {

// Events of the authentication state machine, handled in the order they are added.
struct LoggedIn {
    std::optional<QString> userReference = std::nullopt;
    std::optional<QList<PractitionerRole>> practitionerRoles = std::nullopt;
};
struct LoggedOut {};
struct RequestSent {};
using AuthEvent = std::variant<LoggedIn, LoggedOut, RequestSent>;

// A sign-in, sign-out or start-up check is running; also the initial state.
struct Busy {};
struct Authenticated {
    std::optional<QString> userReference = std::nullopt;
    std::optional<QList<PractitionerRole>> practitionerRoles = std::nullopt;
};
struct Unauthenticated {};

// Deliberately without value equality: every event publishes a fresh state.
class AuthState {
public:
    using Value = std::variant<Busy, Authenticated, Unauthenticated>;

    AuthState(Value value = Busy{})
        : value_(std::move(value)) {}

    const Value &value() const { return value_; }
    bool isBusy() const { return std::holds_alternative<Busy>(value_); }
    bool isAuthenticated() const { return std::holds_alternative<Authenticated>(value_); }
    bool isUnauthenticated() const { return std::holds_alternative<Unauthenticated>(value_); }
    const Authenticated *authenticated() const { return std::get_if<Authenticated>(&value_); }

    // Signed in without a user reference.
    bool isLoggedInAnonymously() const {
        const Authenticated *a = authenticated();
        return a && !a->userReference;
    }
    // The id part of the user's reference (after its last "/").
    std::optional<QString> userId() const {
        const Authenticated *a = authenticated();
        if (!a || !a->userReference)
            return std::nullopt;
        const QString &reference = *a->userReference;
        return reference.mid(reference.lastIndexOf(u'/') + 1);
    }

    QString toString() const;

private:
    Value value_;
};

QString toString(const AuthEvent &event);

} // namespace qorvin
