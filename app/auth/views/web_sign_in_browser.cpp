#include "auth/views/web_sign_in_browser.h"

#include "app_logger.h"
#include "auth/views/sign_in_page_process.h"
#include "components/load_failure_panel.h"
#include "core/signal_wait.h"
#include "l10n/s.h"
#include "platform/web_engine_sandbox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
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
    if (!host_)
        co_return std::nullopt;
    // Started as root with its sandbox on, the engine would end at once.
    if (webEngineSandbox() == WebEngineSandbox::refusedAsRoot) {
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
    // The page itself shows in a window of its own, over this one.
    auto *notice = new QLabel(S().signInInItsWindow(), page);
    notice->setObjectName(QStringLiteral("SignInWindowNotice"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    column->addWidget(notice, 1);
    auto *failure = new LoadFailurePanel([this] { return failureMessage(); }, [this] { retry(); },
                                         [this] { Q_EMIT finished(QUrl()); }, page);
    // White as the provider's page it stands in for, so its buttons stand out.
    failure->setAutoFillBackground(true);
    QPalette white = failure->palette();
    white.setColor(QPalette::Window, Qt::white);
    failure->setPalette(white);
    failure->hide();
    column->addWidget(failure, 1);
    auto *window = new SignInPageProcess(redirectUri, S().signInPage(), host_, page);
    QPointer<WebSignInBrowser> self(this);
    connect(window, &SignInPageProcess::redirected, this,
            [this](const QUrl &redirect) { Q_EMIT finished(redirect); });
    connect(window, &SignInPageProcess::closed, this, [this] { Q_EMIT finished(QUrl()); });
    connect(window, &SignInPageProcess::loadFinished, this, &WebSignInBrowser::onLoadFinished);
    connect(window, &SignInPageProcess::startFailed, this, [this, window] {
        if (window != window_)
            return;
        programFailed_ = true;
        showLoadResult(false);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { Q_EMIT finished(QUrl()); });
    page->setGeometry(host_->rect());
    page->show();
    page->raise();
    page_ = page;
    notice_ = notice;
    window_ = window;
    failure_ = failure;
    authorizeUrl_ = authorizeUrl;
    column->activate();
    window->load(authorizeUrl, windowArea());

    SignalWait finished(this, &WebSignInBrowser::finished);
    co_await finished;
    if (!self)
        co_return std::nullopt;
    if (page_ == page) {
        // Its window goes with it.
        page_->deleteLater();
        page_.clear();
    }
    // The first answer holds: a window closing right after its redirect does not undo it.
    const QUrl redirect = finished.arguments() ? std::get<0>(*finished.arguments()) : QUrl();
    if (redirect.isEmpty())
        co_return std::nullopt;
    co_return redirect;
}

QRect WebSignInBrowser::windowArea() const {
    if (!notice_)
        return {};
    return QRect(notice_->mapToGlobal(QPoint(0, 0)), notice_->size());
}

LoadFailurePanel *WebSignInBrowser::failurePanel() const {
    return failure_ && failure_->isVisible() ? failure_.data() : nullptr;
}

void WebSignInBrowser::onLoadFinished(bool ok) {
    // A window of a page already closed (its redirect caught) has nothing to show.
    if (sender() == window_)
        showLoadResult(ok);
}

void WebSignInBrowser::showLoadResult(bool ok) {
    if (!page_ || !window_)
        return;
    if (ok) {
        programFailed_ = false;
        failure_->hide();
        notice_->show();
        // A page that loads after one that failed (which hid the window) is shown again.
        window_->show();
        return;
    }
    // The engine's own error page is in English and tells nothing of what to do.
    window_->hide();
    notice_->hide();
    failure_->message()->setText(failureMessage());
    failure_->showFor(page_);
}

QString WebSignInBrowser::failureMessage() const {
    // A program that does not start is no matter of the network.
    return programFailed_ ? S().signInProgramFailed(SignInPageProcess::programPath())
                          : S().signInLoadError();
}

void WebSignInBrowser::retry() {
    if (!window_)
        return;
    failure_->hide();
    notice_->show();
    // From the start of the sign-in: whatever page failed, the provider leads on from there.
    window_->load(authorizeUrl_, windowArea());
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
    // Nothing to forget: the sign-in page's cookies lived in its own program, in memory only,
    // and ended with it.
}

} // namespace qorvin
