#pragma once

#include "auth/authorization_browser.h"

namespace qorvin::cli {

// The command line's sign-in page: prints the provider's address for the user to open in any
// browser and waits, on a listener bound to the loopback redirect address, for the provider's
// redirect back.
class LoopbackRedirectBrowser : public AuthorizationBrowser {
public:
    // How long to wait for the redirect.
    static constexpr int kTimeoutMs = 5 * 60 * 1000;

    QCoro::Task<std::optional<QUrl>> browse(QUrl authorizeUrl, QUrl redirectUri) override;
};

} // namespace qorvin::cli
