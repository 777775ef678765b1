#pragma once

#include "auth/authorization_browser.h"

namespace qorvin::test {

// Plays the part of the sign-in page over real HTTP: fetches the authorize address, follows
// the provider's redirects and gives the one that reaches the redirect URI.
class HttpAuthorizationBrowser : public AuthorizationBrowser {
public:
    QCoro::Task<std::optional<QUrl>> browse(QUrl authorizeUrl, QUrl redirectUri) override;
    void clearCookies() override { ++cookieClears; }

    int cookieClears = 0;
    // When set, the browser answers with this address instead (a forged redirect).
    std::optional<QUrl> forgedRedirect;
};

} // namespace qorvin::test
