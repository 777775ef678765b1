#pragma once

#include "auth/authorization_browser.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace qorvin {

class LoadFailurePanel;
class SignInPageProcess;

// Shows the identity provider's sign-in page in a window of its own, above the app's window, and
// catches the redirect back to the app there. The app's window meanwhile shows a page with
// "Cancel", which closes it. A page that cannot be loaded (the provider unreachable) gives way to
// our own message with Retry and Cancel.
class WebSignInBrowser : public QObject, public AuthorizationBrowser {
    Q_OBJECT
public:
    explicit WebSignInBrowser(QWidget *host);
    ~WebSignInBrowser() override;

    QCoro::Task<std::optional<QUrl>> browse(QUrl authorizeUrl, QUrl redirectUri) override;
    void clearCookies() override;

    // The page while it is shown.
    QWidget *page() const { return page_; }
    // The message shown in place of a page that could not be loaded; null while none is.
    LoadFailurePanel *failurePanel() const;

Q_SIGNALS:
    // The redirect reached, or an empty address when the page was closed.
    void finished(const QUrl &redirect);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void onLoadFinished(bool ok);

private:
    void retry();
    // The page, or our message in its place.
    void showLoadResult(bool ok);
    // The message for a page that did not come: the provider unreachable, or the sign-in
    // page's program not starting.
    QString failureMessage() const;
    // Where the page's window goes: over the part of the app's window below "Cancel".
    QRect windowArea() const;
    // Run as root the web engine cannot start: say so instead of the page, and why.
    void tellSignInRefusedAsRoot();

    QPointer<QWidget> host_;
    QPointer<QWidget> page_;
    QPointer<QWidget> notice_;
    QPointer<SignInPageProcess> window_;
    QPointer<LoadFailurePanel> failure_;
    QUrl authorizeUrl_;
    bool programFailed_ = false;
};

} // namespace qorvin
