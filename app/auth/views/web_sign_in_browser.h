#pragma once

#include "auth/authorization_browser.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace qorvin {

// Shows the identity provider's sign-in page in an embedded web view laid over the whole
// window, and catches the redirect back to the app there. "Cancel" closes it.
class WebSignInBrowser : public QObject, public AuthorizationBrowser {
    Q_OBJECT
public:
    explicit WebSignInBrowser(QWidget *host);
    ~WebSignInBrowser() override;

    QCoro::Task<std::optional<QUrl>> browse(QUrl authorizeUrl, QUrl redirectUri) override;
    void clearCookies() override;

    // The page while it is shown.
    QWidget *page() const { return page_; }

Q_SIGNALS:
    // The redirect reached, or an empty address when the page was closed.
    void finished(const QUrl &redirect);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Run as root the web engine cannot start: say so instead of the page, and why.
    void tellSignInRefusedAsRoot();

    QPointer<QWidget> host_;
    QPointer<QWidget> page_;
};

} // namespace qorvin
