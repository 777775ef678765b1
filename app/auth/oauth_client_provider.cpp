#include "auth/oauth_client_provider.h"

#include "auth/credential_store.h"

namespace qorvin {

OAuthClientProvider::OAuthClientProvider(OAuthClientConfig config, QString policy,
                                         std::optional<QString> authority,
                                         std::shared_ptr<CredentialStore> store)
    : config_(std::move(config))
    , policy_(std::move(policy))
    , authority_(std::move(authority))
    , store_(store ? std::move(store)
                   : std::make_shared<CredentialStore>(QStringLiteral("Qorvin Researcher"))) {}

OAuthClientProvider::~OAuthClientProvider() = default;

AzureB2cClient &OAuthClientProvider::getClient() {
    if (client_ && clientPolicy_)
        return *client_;
    client_ = std::make_unique<AzureB2cClient>(
        config_, authority_.value_or(b2cAuthority(config_.tenant, config_.policy)), store_);
    clientPolicy_ = policy_;
    return *client_;
}

} // namespace qorvin
