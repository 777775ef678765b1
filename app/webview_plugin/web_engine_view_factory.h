#pragma once

#include "settings/views/web_view_factory.h"

#include <QObject>

namespace qorvin {

class WebEngineViewFactory : public QObject, public WebViewFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QorvinWebViewFactory_iid)
    Q_INTERFACES(qorvin::WebViewFactory)
public:
    QWidget *createWebView(QWidget *parent) override;
};

} // namespace qorvin
