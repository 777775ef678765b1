#include "settings/views/settings_resources_widget.h"

#include "app_logger.h"
#include "auth/auth_bloc.h"
#include "components/card_component.h"
#include "components/language_change.h"
#include "components/literal_text.h"
#include "core/service_registry.h"
#include "l10n/s.h"
#include "material_icons.h"
#include "routes.h"
#include "theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorvin {

namespace {

QPushButton *linkButton(const QString &iconName, QWidget *parent) {
    auto *button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("TextButton"));
    button->setIcon(material_icons::icon(iconName, theme::primary, 20));
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The sign-out runs on after the page that started it has gone (the router leaves it at once).
QCoro::Task<> signOut() {
    if (!ServiceRegistry::instance().isRegistered<AuthBloc>())
        co_return;
    try {
        co_await ServiceRegistry::instance().get<AuthBloc>().logout();
    } catch (const std::exception &error) {
        // The user is signed out all the same; only forgetting the tokens went wrong.
        AppLogger::instance().e(
            QStringLiteral("Signing out: %1").arg(QString::fromUtf8(error.what())));
    }
}

} // namespace

SettingsResourcesWidget::SettingsResourcesWidget(Router &router, QWidget *parent)
    : QWidget(parent) {
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *title = new QLabel(content);
    title->setFont(theme::font(theme::TextStyle::titleMedium));
    column->addWidget(title);
    privacy_ = linkButton(QStringLiteral("privacy_tip"), content);
    terms_ = linkButton(QStringLiteral("description"), content);
    column->addWidget(privacy_, 0, Qt::AlignLeft);
    column->addWidget(terms_, 0, Qt::AlignLeft);
    logout_ = linkButton(QStringLiteral("logout"), content);
    column->addWidget(logout_, 0, Qt::AlignLeft);
    connect(logout_, &QPushButton::clicked, this, [] { signOut(); });
    connect(privacy_, &QPushButton::clicked, this, [&router] { PrivacyPolicyRoute().go(router); });
    connect(terms_, &QPushButton::clicked, this,
            [&router] { TermsAndConditionsRoute().go(router); });
    onLanguageChange(content, [this, title] {
        const S s;
        title->setText(s.settingsLinksTitle());
        setButtonText(privacy_, s.privacy());
        setButtonText(terms_, s.terms());
        setButtonText(logout_, s.logout());
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CardComponent(content));
}

} // namespace qorvin
