#include "webview_plugin/sign_in_web_page.h"

#include "auth/redirect_address.h"

namespace qorvin {

SignInWebPage::SignInWebPage(QWebEngineProfile *profile, QUrl redirectUri,
                             std::function<void(const QUrl &)> onRedirect, QObject *parent)
    : QWebEnginePage(profile, parent)
    , redirectUri_(std::move(redirectUri))
    , onRedirect_(std::move(onRedirect)) {}

bool SignInWebPage::isRedirect(const QUrl &url) const {
    return isAtRedirectAddress(url, redirectUri_);
}

bool SignInWebPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool) {
    if (!isRedirect(url))
        return true;
    if (onRedirect_)
        onRedirect_(url);
    return false;
}

} // namespace qorvin
