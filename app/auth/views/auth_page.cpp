#include "auth/views/auth_page.h"

#include "auth/auth_bloc.h"
#include "auth/views/progress_dots.h"
#include "components/language_change.h"
#include "config/env.h"
#include "core/navigator_key.h"
#include "core/network_reachability.h"
#include "core/service_registry.h"
#include "l10n/s.h"
#include "router.h"
#include "routes.h"
#include "theme.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qorvin {

QString authRegisterInfoHtmlData() {
    const auto link = [](const QString &target, const QString &text) {
        return QStringLiteral("<a href=\"%1\">%2</a>").arg(target, text.toHtmlEscaped());
    };
    return QStringLiteral("<p style=\"text-align: center; font-size: 16px;\">%1 <br>%2</p>")
        .arg(S().authRegisterIntro().toHtmlEscaped(),
             S().authRegisterLinks(
                 link(PublicTermsAndConditionsRoute().location(), S().authTermsOfService()),
                 link(PublicPrivacyPolicyRoute().location(), S().privacy())));
}

AuthPage::AuthPage(AuthBloc *bloc, Router &router, Reachability reachability, QWidget *parent)
    : QWidget(parent)
    , bloc_(bloc)
    , router_(router)
    , reachability_(reachability ? std::move(reachability) : Reachability(isInternetReachable))
    , logo_(new QLabel(this))
    , dots_(new ProgressDots(theme::primary, this))
    , ready_(new QWidget(this))
    , login_(new QPushButton(ready_))
    , notice_(new QLabel(ready_))
    , configurationNotice_(new QLabel(ready_)) {
    setObjectName(QStringLiteral("AuthPage"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    logo_->setObjectName(QStringLiteral("AuthLogo"));
    logo_->setAlignment(Qt::AlignCenter);
    logo_->setAccessibleName(QStringLiteral("Qorvin"));

    login_->setObjectName(QStringLiteral("LoginButton"));
    login_->setCursor(Qt::PointingHandCursor);
    login_->setDefault(true);
    login_->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 20px;"
                       " padding: 10px 24px; font-size: 14px; font-weight: 500; }"
                       "QPushButton:focus { border: 2px solid %3; }")
            .arg(theme::primary.name(), theme::onPrimary.name(),
                 theme::primary.darker(160).name()));
    onLanguageChange(login_, [button = login_] {
        button->setText(S().login());
        button->setAccessibleName(S().login());
    });

    notice_->setObjectName(QStringLiteral("RegisterNotice"));
    notice_->setTextFormat(Qt::RichText);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Reached with Tab for its two links; the theme draws its focus ring.
    notice_->setFocusPolicy(Qt::StrongFocus);
    onLanguageChange(notice_, [notice = notice_] {
        notice->setText(authRegisterInfoHtmlData());
        notice->setAccessibleName(S().authRegisterIntro() + u' ' +
                                  S().authRegisterLinks(S().authTermsOfService(), S().privacy()));
    });
    connect(notice_, &QLabel::linkActivated, this, &AuthPage::openLink);
    connect(login_, &QPushButton::clicked, this, [this] { onLoginPressed(); });

    configurationNotice_->setObjectName(QStringLiteral("NoConfigurationNotice"));
    configurationNotice_->setAlignment(Qt::AlignCenter);
    configurationNotice_->setWordWrap(true);
    configurationNotice_->setMaximumWidth(520);
    configurationNotice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    configurationNotice_->setVisible(!bloc_);
    login_->setEnabled(bloc_ != nullptr);
    if (!bloc_) {
        onLanguageChange(configurationNotice_, [notice = configurationNotice_] {
            notice->setText(S().signInNoConfiguration(Env::path()));
            notice->setAccessibleName(notice->text());
        });
    }

    auto *readyColumn = new QVBoxLayout(ready_);
    readyColumn->setContentsMargins(0, 0, 0, 0);
    readyColumn->setSpacing(10);
    readyColumn->addWidget(configurationNotice_, 0, Qt::AlignHCenter);
    readyColumn->addWidget(login_, 0, Qt::AlignHCenter);
    readyColumn->addWidget(notice_, 0, Qt::AlignHCenter);

    auto *column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(logo_, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addWidget(dots_, 0, Qt::AlignHCenter);
    column->addWidget(ready_, 0, Qt::AlignHCenter);
    column->addStretch(1);

    dots_->setVisible(false);
    if (!bloc_)
        return;
    connect(bloc_, &StateHolderBase::changed, this, &AuthPage::follow);
    // Already signed in when built (a stored or anonymous sign-in): the router is still
    // building this page, which also sits under every signed-in location, so going home from
    // here would build it again without end. Go once the build is over, if still shown.
    dots_->setVisible(bloc_->state().isBusy());
    ready_->setVisible(!bloc_->state().isBusy());
    QTimer::singleShot(0, this, [this] {
        if (router_.location() == AuthRoute().location())
            follow();
    });
}

void AuthPage::follow() {
    const AuthState &state = bloc_->state();
    dots_->setVisible(state.isBusy());
    ready_->setVisible(!state.isBusy());
    if (state.isAuthenticated())
        HomeRoute().go(router_);
}

void AuthPage::openLink(const QString &link) {
    if (link == PublicTermsAndConditionsRoute().location())
        PublicTermsAndConditionsRoute().push(router_);
    else if (link == PublicPrivacyPolicyRoute().location())
        PublicPrivacyPolicyRoute().push(router_);
}

QCoro::Task<> AuthPage::onLoginPressed() {
    if (!bloc_)
        co_return;
    QPointer<AuthPage> self(this);
    // The check may outlive the page; a coroutine lambda reads its captures from the function
    // object, so the one it runs from must be a copy in this frame, not the page's member.
    const Reachability reachability = reachability_;
    const bool reachable = co_await reachability();
    if (!self)
        co_return;
    if (!reachable) {
        RootContext *context =
            ServiceRegistry::instance().isRegistered<NavigatorKey>()
                ? ServiceRegistry::instance().get<NavigatorKey>().currentContext()
                : nullptr;
        if (context)
            context->showMessage(S().errorNoInternet(), true);
        co_return;
    }
    // Started, not awaited: the page follows the states it publishes.
    bloc_->authenticate();
}

void AuthPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The logo is two twelfths of the window's width.
    const QWidget *host = window();
    const int width = qMax(1, (host ? host->width() : this->width()) * 2 / 12);
    const qreal ratio = qGuiApp->devicePixelRatio();
    QPixmap picture = QPixmap(QStringLiteral(":/assets/images/qorvinLogo.png"))
                          .scaledToWidth(int(width * ratio), Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    logo_->setPixmap(picture);
}

} // namespace qorvin
