#include "settings/views/web_page_viewer.h"

#include "app_logger.h"
#include "components/circular_progress_indicator.h"
#include "settings/views/web_view_factory.h"
#include "theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QVBoxLayout>

namespace qorvin {

namespace {

constexpr int kIndicatorDiameter = 36;
constexpr qreal kIndicatorStroke = 4.0;

struct Engine {
    bool tried = false;
    WebViewFactory *factory = nullptr;
};

Engine &engine() {
    static Engine instance;
    return instance;
}

} // namespace

// Loads the web view plugin from <exe>/../lib/qorvin-researcher on first use.
WebViewFactory *webViewFactory() {
    Engine &e = engine();
    if (e.tried)
        return e.factory;
    e.tried = true;
    const QString dir = QDir(QCoreApplication::applicationDirPath())
                            .filePath(QStringLiteral("../") + QStringLiteral(QORVIN_PLUGIN_SUBDIR));
    QPluginLoader loader(QDir(dir).filePath(QStringLiteral("qorvin_webview.so")));
    QObject *instance = loader.instance();
    e.factory = instance ? qobject_cast<WebViewFactory *>(instance) : nullptr;
    if (!e.factory)
        AppLogger::instance().e(QStringLiteral("The embedded web view is not available"),
                                loader.errorString());
    return e.factory;
}

WebPageViewer::WebPageViewer(QUrl url, QWidget *parent)
    : QWidget(parent)
    , url_(std::move(url))
    , indicator_(new CircularProgressIndicator(kIndicatorDiameter, kIndicatorStroke, theme::primary,
                                               this)) {
    setObjectName(QStringLiteral("WebPageViewer"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

bool WebPageViewer::engineLoaded() {
    return engine().factory != nullptr;
}

void WebPageViewer::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (view_ || (engine().tried && !engine().factory))
        return;
    WebViewFactory *factory = webViewFactory();
    if (!factory)
        return;
    view_ = factory->createWebView(this);
    layout()->addWidget(view_);
    connect(view_, SIGNAL(loadFinished(bool)), this, SLOT(onLoadFinished(bool)));
    view_->setProperty("url", url_);
    indicator_->raise();
    place();
}

void WebPageViewer::onLoadFinished(bool ok) {
    // A failed load leaves the indicator over the web view's own error display.
    if (!ok || !isLoading_)
        return;
    isLoading_ = false;
    indicator_->hide();
    Q_EMIT pageFinished();
}

void WebPageViewer::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    place();
}

void WebPageViewer::place() {
    QRect frame = indicator_->rect();
    frame.moveCenter(rect().center());
    indicator_->move(frame.topLeft());
    indicator_->raise();
}

} // namespace qorvin
