#include "auth/views/web_sign_in_browser.h"

#include "app_logger.h"
#include "components/load_failure_panel.h"
#include "l10n/s.h"
#include "platform/web_engine_sandbox.h"
#include "settings/views/web_page_viewer.h"
#include "settings/views/web_view_factory.h"

#include <QCoroSignal>
#include <QEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorvin {

WebSignInBrowser::WebSignInBrowser(QWidget *host)
    : QObject(host)
    , host_(host) {
    host->installEventFilter(this);
}

WebSignInBrowser::~WebSignInBrowser() {
    delete page_;
}

bool WebSignInBrowser::eventFilter(QObject *watched, QEvent *event) {
    if (watched == host_ && event->type() == QEvent::Resize && page_)
        page_->setGeometry(host_->rect());
    return QObject::eventFilter(watched, event);
}

QCoro::Task<std::optional<QUrl>> WebSignInBrowser::browse(QUrl authorizeUrl, QUrl redirectUri) {
    if (page_)
        Q_EMIT finished(QUrl());
    WebViewFactory *factory = webViewFactory();
    if (!host_)
        co_return std::nullopt;
    if (!factory) {
        if (webEngineSandbox() == WebEngineSandbox::refusedAsRoot)
            tellSignInRefusedAsRoot();
        co_return std::nullopt;
    }

    auto *page = new QWidget(host_);
    page->setObjectName(QStringLiteral("SignInWebPage"));
    page->setAutoFillBackground(true);
    page->setAccessibleName(S().signInPage());
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 12, 8);
    auto *cancel = new QPushButton(S().signInCancel(), page);
    cancel->setObjectName(QStringLiteral("SignInCancelButton"));
    cancel->setAccessibleName(S().signInCancelName());
    bar->addWidget(cancel);
    bar->addStretch();
    column->addLayout(bar);
    QPointer<WebSignInBrowser> self(this);
    QWidget *view = factory->createSignInView(page, redirectUri, [self](const QUrl &redirect) {
        if (self)
            Q_EMIT self->finished(redirect);
    });
    view->setObjectName(QStringLiteral("SignInWebView"));
    column->addWidget(view, 1);
    auto *failure = new LoadFailurePanel([] { return S().signInLoadError(); }, [this] { retry(); },
                                         [this] { Q_EMIT finished(QUrl()); }, page);
    // White as the provider's page it stands in for, so its buttons stand out.
    failure->setAutoFillBackground(true);
    QPalette white = failure->palette();
    white.setColor(QPalette::Window, Qt::white);
    failure->setPalette(white);
    failure->hide();
    column->addWidget(failure, 1);
    connect(cancel, &QPushButton::clicked, this, [this] { Q_EMIT finished(QUrl()); });
    connect(view, SIGNAL(loadFinished(bool)), this, SLOT(onLoadFinished(bool)));
    page->setGeometry(host_->rect());
    page->show();
    page->raise();
    page_ = page;
    view_ = view;
    failure_ = failure;
    authorizeUrl_ = authorizeUrl;
    view->setProperty("url", authorizeUrl);
    view->setFocus();

    const QUrl redirect = co_await qCoro(this, &WebSignInBrowser::finished);
    if (!self)
        co_return std::nullopt;
    if (page_ == page) {
        page_->deleteLater();
        page_.clear();
    }
    if (redirect.isEmpty())
        co_return std::nullopt;
    co_return redirect;
}

LoadFailurePanel *WebSignInBrowser::failurePanel() const {
    return failure_ && failure_->isVisible() ? failure_.data() : nullptr;
}

void WebSignInBrowser::onLoadFinished(bool ok) {
    // A view from a page already closed (its redirect caught) has nothing to show.
    if (!page_ || !view_ || sender() != view_)
        return;
    if (ok) {
        failure_->hide();
        view_->show();
        return;
    }
    // The engine's own error page is in English and tells nothing of what to do.
    view_->hide();
    failure_->showFor(page_);
}

void WebSignInBrowser::retry() {
    if (!view_)
        return;
    failure_->hide();
    view_->show();
    // From the start of the sign-in: whatever page failed, the provider leads on from there.
    view_->setProperty("url", authorizeUrl_);
    view_->setFocus();
}

void WebSignInBrowser::tellSignInRefusedAsRoot() {
    // Not modal-blocking: the window stays usable behind it.
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Qorvin Researcher"),
                                S().signInRefusedAsRoot(), QMessageBox::Ok, host_->window());
    box->setObjectName(QStringLiteral("SignInRefusedAsRoot"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void WebSignInBrowser::clearCookies() {
    // Without a loaded engine no sign-in page has run, so there are no cookies to forget.
    if (!WebPageViewer::engineLoaded())
        return;
    if (WebViewFactory *factory = webViewFactory())
        factory->clearSignInCookies();
}

} // namespace qorvin
