#include "auth/authorization_token.h"

#include "auth/auth_bloc.h"

namespace qorvin {

QCoro::Task<std::optional<QString>> authorizationToken(AuthBloc &bloc) {
    const std::optional<QString> token = co_await bloc.getAccessToken(true);
    if (!bloc.isValidToken(token))
        co_return std::nullopt;
    co_return token;
}

} // namespace qorvin
