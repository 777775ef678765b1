#pragma once

#include <QUrl>
#include <QWebEnginePage>

#include <functional>

namespace qorvin {

// The identity provider's sign-in page. A navigation to the app's redirect address is not
// loaded: it is handed to `onRedirect`, which ends the sign-in.
class SignInWebPage : public QWebEnginePage {
public:
    SignInWebPage(QWebEngineProfile *profile, QUrl redirectUri,
                  std::function<void(const QUrl &)> onRedirect, QObject *parent = nullptr);

    // Whether `url` is the redirect address (scheme, host, port and path; the query varies).
    bool isRedirect(const QUrl &url) const;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    QUrl redirectUri_;
    std::function<void(const QUrl &)> onRedirect_;
};

} // namespace qorvin
