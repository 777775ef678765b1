#include "settings/views/settings_resources_widget.h"

#include "components/card_component.h"
#include "components/language_change.h"
#include "components/literal_text.h"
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
    connect(privacy_, &QPushButton::clicked, this, [&router] { PrivacyPolicyRoute().go(router); });
    connect(terms_, &QPushButton::clicked, this,
            [&router] { TermsAndConditionsRoute().go(router); });
    onLanguageChange(content, [this, title] {
        const S s;
        title->setText(s.settingsLinksTitle());
        setButtonText(privacy_, s.privacy());
        setButtonText(terms_, s.terms());
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CardComponent(content));
}

} // namespace qorvin
