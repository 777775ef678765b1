#include "webview_plugin/web_engine_view_factory.h"

#include <QWebEngineSettings>
#include <QWebEngineView>

namespace qorvin {

QWidget *WebEngineViewFactory::createWebView(QWidget *parent) {
    auto *view = new QWebEngineView(parent);
    QWebEngineSettings *settings = view->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
    return view;
}

} // namespace qorvin
