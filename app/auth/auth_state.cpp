#include "auth/auth_state.h"

namespace qorvin {

namespace {

QString optionalText(const std::optional<QString> &value) {
    return value ? *value : QStringLiteral("null");
}

QString rolesText(const std::optional<QList<PractitionerRole>> &roles) {
    return roles ? QStringLiteral("%1 roles").arg(roles->size()) : QStringLiteral("null");
}

} // namespace

QString AuthState::toString() const {
    if (isBusy())
        return QStringLiteral("Busy");
    if (const Authenticated *a = authenticated())
        return QStringLiteral("Authenticated(userReference: %1, practitionerRoles: %2)")
            .arg(optionalText(a->userReference), rolesText(a->practitionerRoles));
    return QStringLiteral("Unauthenticated");
}

QString toString(const AuthEvent &event) {
    if (const LoggedIn *in = std::get_if<LoggedIn>(&event))
        return QStringLiteral("LoggedIn(userReference: %1, practitionerRoles: %2)")
            .arg(optionalText(in->userReference), rolesText(in->practitionerRoles));
    if (std::holds_alternative<LoggedOut>(event))
        return QStringLiteral("LoggedOut");
    return QStringLiteral("RequestSent");
}

} // namespace qorvin
