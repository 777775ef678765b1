#pragma once

#include <QCoroTask>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace qorvin {

class AuthBloc;
class ProgressDots;
class Router;

// The register notice below the sign-in button in the interface language, as an HTML fragment
// whose two links are the public terms and privacy routes.
QString authRegisterInfoHtmlData();

// The sign-in page: the logo, then busy dots while AuthBloc is busy, else the "Login" button
// and the register notice. Every Authenticated state goes to the home page. Without AuthBloc
// (no organisation configuration) "Login" stays disabled and the page says why.
class AuthPage : public QWidget {
    Q_OBJECT
public:
    using Reachability = std::function<QCoro::Task<bool>()>;

    // `bloc` is null when this computer has no organisation configuration.
    AuthPage(AuthBloc *bloc, Router &router, Reachability reachability = {},
             QWidget *parent = nullptr);

    QPushButton *loginButton() const { return login_; }
    QLabel *registerNotice() const { return notice_; }
    // Says that the organisation's configuration is missing; hidden while there is one.
    QLabel *configurationNotice() const { return configurationNotice_; }
    ProgressDots *busyIndicator() const { return dots_; }

    // What pressing "Login" does; the task ends once the sign-in has been started (or refused).
    QCoro::Task<> onLoginPressed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    void openLink(const QString &link);

    AuthBloc *bloc_;
    Router &router_;
    Reachability reachability_;
    QLabel *logo_;
    ProgressDots *dots_;
    QWidget *ready_;
    QPushButton *login_;
    QLabel *notice_;
    QLabel *configurationNotice_;
};

} // namespace qorvin
