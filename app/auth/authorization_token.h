#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace qorvin {

class AuthBloc;

// The token for a GraphQL request's Authorization header: asked of AuthBloc with
// logoutIfTokenInvalid, and only when it is valid; without one the request goes out without
// the header.
QCoro::Task<std::optional<QString>> authorizationToken(AuthBloc &bloc);

} // namespace qorvin
