#include "settings/views/web_page_viewer.h"

#include "app_logger.h"
#include "components/accessibility.h"
#include "components/circular_progress_indicator.h"
#include "components/language_change.h"
#include "components/load_failure_panel.h"
#include "l10n/s.h"
#include "material_icons.h"
#include "platform/web_engine_sandbox.h"
#include "settings/views/web_view_factory.h"
#include "theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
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
    // Started as root with its sandbox on, the engine would end the whole app.
    if (webEngineSandbox() == WebEngineSandbox::refusedAsRoot) {
        AppLogger::instance().e(QStringLiteral(
            "The embedded web view is not started: the app runs as root and the web engine does "
            "not run there with its sandbox (QTWEBENGINE_DISABLE_SANDBOX is not set)"));
        return nullptr;
    }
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
    , indicator_(
          new CircularProgressIndicator(kIndicatorDiameter, kIndicatorStroke, theme::primary, this))
    , failure_(new LoadFailurePanel([] { return S().documentLoadError(); }, [this] { retry(); }, {},
                                    this)) {
    setObjectName(QStringLiteral("WebPageViewer"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    accessibility::setRole(indicator_, QAccessible::ProgressBar);

    failure_->setObjectName(QStringLiteral("DocumentFailure"));
    failure_->message()->setObjectName(QStringLiteral("DocumentFailureMessage"));
    layout->addWidget(failure_);
    failure_->hide();

    onLanguageChange(this, [this] { indicator_->setAccessibleName(S().documentLoading()); });
}

QWidget *WebPageViewer::failurePanel() const {
    return failure_;
}

QPushButton *WebPageViewer::retryButton() const {
    return failure_->retryButton();
}

bool WebPageViewer::engineLoaded() {
    return engine().factory != nullptr;
}

void WebPageViewer::setDocumentName(const QString &name) {
    documentName_ = name;
    if (view_)
        view_->setAccessibleName(name);
}

void WebPageViewer::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (view_ || failed_)
        return;
    WebViewFactory *factory = webViewFactory();
    if (!factory) {
        showFailure();
        return;
    }
    view_ = factory->createWebView(this);
    view_->setAccessibleName(documentName_);
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, view_);
    connect(view_, SIGNAL(loadFinished(bool)), this, SLOT(onLoadFinished(bool)));
    view_->setProperty("url", url_);
    indicator_->raise();
    place();
}

void WebPageViewer::onLoadFinished(bool ok) {
    if (!ok) {
        showFailure();
        return;
    }
    failed_ = false;
    failure_->hide();
    view_->show();
    if (!isLoading_)
        return;
    isLoading_ = false;
    indicator_->hide();
    Q_EMIT pageFinished();
}

void WebPageViewer::showFailure() {
    // The engine's own error page is in English and the indicator would turn for ever: both
    // give way to our message, and nothing animates while it is shown.
    failed_ = true;
    indicator_->hide();
    if (view_)
        view_->hide();
    failure_->showFor(this);
    Q_EMIT loadFailed();
}

void WebPageViewer::retry() {
    if (!view_)
        return; // No web engine: nothing can load this document.
    failed_ = false;
    failure_->hide();
    indicator_->show();
    place();
    QUrl target = view_->property("url").toUrl();
    if (target.isEmpty())
        target = url_;
    view_->setProperty("url", target);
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
