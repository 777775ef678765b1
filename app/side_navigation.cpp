#include "side_navigation.h"

#include "auth/auth_bloc.h"
#include "components/accessibility.h"
#include "components/language_change.h"
#include "components/navigation_button.h"
#include "components/page_focus.h"
#include "core/service_registry.h"
#include "l10n/s.h"
#include "material_icons.h"
#include "router.h"
#include "routes.h"
#include "theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace qorvin {

namespace {

constexpr int kMaxPanelWidth = 250;
constexpr qreal kPanelShare = 0.21;
constexpr int kIconSize = 24;

// The gradient panel itself.
class GradientPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0.0, QColor(0x32, 0x74, 0x80));
        gradient.setColorAt(0.5, QColor(0x62, 0x97, 0x96));
        gradient.setColorAt(1.0, QColor(0x86, 0xB2, 0xA6));
        painter.fillRect(rect(), gradient);
    }
};

} // namespace

SideNavigation::SideNavigation(Router &router, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , router_(router)
    , panel_(new GradientPanel(this))
    , child_(child) {
    setObjectName(QStringLiteral("SideNavigation"));
    panel_->setObjectName(QStringLiteral("SideNavigationPanel"));
    accessibility::setRole(panel_, QAccessible::PageTabList);
    markNavigationRegion(panel_);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(panel_);

    auto *column = new QVBoxLayout(panel_);
    column->setContentsMargins(8, 0, 8, 16);
    column->setSpacing(0);
    column->addSpacing(50);

    const QPixmap device = material_icons::tinted(
        QPixmap(QStringLiteral(":/assets/icons/device24.png"))
            .scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation),
        theme::onPrimary);
    const QList<QPixmap> icons{
        material_icons::pixmap(QStringLiteral("home"), theme::onPrimary, kIconSize), device,
        material_icons::pixmap(QStringLiteral("folder_zip"), theme::onPrimary, kIconSize)};
    for (int i = 0; i < icons.size(); ++i) {
        auto *destination =
            new NavigationButton(icons[i], NavigationButton::Shape::stacked, panel_);
        connect(destination, &QAbstractButton::clicked, this, [this, i] { chooseDestination(i); });
        destinations_.append(destination);
        column->addWidget(destination);
    }
    column->addStretch(1);

    const auto bottomButton = [this](const QString &iconName) {
        return new NavigationButton(material_icons::pixmap(iconName, theme::onPrimary, 20),
                                    NavigationButton::Shape::inline_, panel_);
    };
    help_ = bottomButton(QStringLiteral("help"));
    settings_ = bottomButton(QStringLiteral("settings"));
    column->addWidget(help_, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(settings_, 0, Qt::AlignHCenter);
    connect(help_, &QAbstractButton::clicked, this, [this] { HelpRoute().go(router_); });
    connect(settings_, &QAbstractButton::clicked, this, [this] { SettingsRoute().go(router_); });

    // Added after the panel's entries so that Tab reaches the panel first, as it is drawn.
    row->addWidget(child_, 1);

    onLanguageChange(this, [this] {
        const S s;
        panel_->setAccessibleName(s.navigationTitle());
        destinations_[0]->setLabel(s.home());
        destinations_[1]->setLabel(s.device());
        destinations_[2]->setLabel(s.extractorHistoryTitle());
        help_->setLabel(s.help());
        settings_->setLabel(s.settingsHomeTitle());
    });

    showLocation(router_.location());
    connect(&router_, &Router::locationChanged, this, &SideNavigation::showLocation);
    updatePanelWidth();

    // Signed out (token expired, reset password, sign-out elsewhere): back to the sign-in page.
    if (ServiceRegistry::instance().isRegistered<AuthBloc>()) {
        AuthBloc &bloc = ServiceRegistry::instance().get<AuthBloc>();
        connect(&bloc, &StateHolderBase::changed, this, [this, &bloc] {
            if (bloc.state().isUnauthenticated())
                onSignedOut();
        });
    }
}

std::optional<int> SideNavigation::selectedIndexFor(const QString &location) {
    if (location == QStringLiteral("/auth/home"))
        return 0;
    if (location.contains(QStringLiteral("/auth/device")))
        return 1;
    if (location.contains(QStringLiteral("/auth/extractorHistory")))
        return 2;
    return std::nullopt;
}

QString SideNavigation::locationOfDestination(int index) {
    switch (index) {
    case 1:
        return DeviceRoute().location();
    case 2:
        return ExtractorHistoryRoute().location();
    default:
        return HomeRoute().location();
    }
}

void SideNavigation::chooseDestination(int index) {
    select(index);
    router_.go(locationOfDestination(index));
}

void SideNavigation::onSignedOut() {
    AuthRoute().go(router_);
}

void SideNavigation::showLocation(const QString &location) {
    select(selectedIndexFor(location));
    // Help and Settings carry the current-page mark too, though they are no destinations.
    help_->setSelected(location.startsWith(HelpRoute().location()));
    settings_->setSelected(location.startsWith(SettingsRoute().location()));
}

void SideNavigation::select(std::optional<int> index) {
    selected_ = index;
    for (int i = 0; i < destinations_.size(); ++i)
        destinations_[i]->setSelected(index == i);
}

void SideNavigation::updatePanelWidth() {
    const QWidget *host = window();
    const int width = host ? host->width() : this->width();
    panel_->setFixedWidth(std::min(kMaxPanelWidth, int(width * kPanelShare)));
}

void SideNavigation::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    updatePanelWidth();
}

} // namespace qorvin
