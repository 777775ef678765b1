#pragma once

#include <QCoroTask>
#include <QUrl>

#include <optional>

namespace qorvin {

// Shows the identity provider's sign-in page and catches the redirect back to the app.
class AuthorizationBrowser {
public:
    virtual ~AuthorizationBrowser() = default;
    // Opens `authorizeUrl` and gives the first address that starts with `redirectUri`, with
    // its query; absent when the user closed the page.
    virtual QCoro::Task<std::optional<QUrl>> browse(QUrl authorizeUrl, QUrl redirectUri) = 0;
    // Forgets the provider page's cookies, so the next sign-in asks again.
    virtual void clearCookies() {}
};

} // namespace qorvin
