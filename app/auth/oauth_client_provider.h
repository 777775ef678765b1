#pragma once

#include "auth/azure_b2c_client.h"
#include "auth/oauth_client_config.h"

#include <memory>
#include <optional>

namespace qorvin {

class CredentialStore;

// Builds the identity-provider client from the configuration on the first request and gives
// the same client for the life of the process.
class OAuthClientProvider : public IdentityClientSource {
public:
    // `authority` replaces the tenant's B2C authority (stand-in servers, development).
    OAuthClientProvider(OAuthClientConfig config, QString policy,
                        std::optional<QString> authority = std::nullopt,
                        std::shared_ptr<CredentialStore> store = nullptr);
    ~OAuthClientProvider() override;

    AzureB2cClient &getClient() override;

private:
    OAuthClientConfig config_;
    QString policy_;
    std::optional<QString> authority_;
    std::shared_ptr<CredentialStore> store_;
    std::unique_ptr<AzureB2cClient> client_;
    std::optional<QString> clientPolicy_;
};

} // namespace qorvin
