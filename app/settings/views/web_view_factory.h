#pragma once

#include <QUrl>
#include <QtPlugin>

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
};

} // namespace qorvin

#define QorvinWebViewFactory_iid "org.qorvin.researcher.WebViewFactory/1.2"
Q_DECLARE_INTERFACE(qorvin::WebViewFactory, QorvinWebViewFactory_iid)
