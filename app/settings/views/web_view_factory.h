#pragma once

#include <QUrl>
#include <QtPlugin>

#include <functional>

class QWidget;

namespace qorvin {

// Makes embedded web views. Implemented by a plugin, so the web engine is loaded only when
// the first document page is shown, not at start-up.
//
// The view made is a QWebEngineView: it has the `url` property and the signal
// loadFinished(bool).
class WebViewFactory {
public:
    virtual ~WebViewFactory() = default;
    // A web view with scripts enabled, following links inside itself.
    virtual QWidget *createWebView(QWidget *parent) = 0;
    // A web view for the identity provider's sign-in page. A navigation to an address that
    // starts with `redirectUri` is not loaded: it is handed to `onRedirect` instead. Its cookies
    // live in a profile of their own, in memory only.
    virtual QWidget *createSignInView(QWidget *parent, const QUrl &redirectUri,
                                      std::function<void(const QUrl &)> onRedirect) = 0;
    // Forgets the sign-in page's cookies.
    virtual void clearSignInCookies() = 0;
};

} // namespace qorvin

#define QorvinWebViewFactory_iid "org.qorvin.researcher.WebViewFactory/1.1"
Q_DECLARE_INTERFACE(qorvin::WebViewFactory, QorvinWebViewFactory_iid)
