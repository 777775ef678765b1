#include "components/side_navigation.h"

#include "auth/auth_bloc.h"
#include "components/language_change.h"
#include "core/service_registry.h"
#include "l10n/s.h"
#include "material_icons.h"
#include "router.h"
#include "routes.h"
#include "theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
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

QPushButton *bottomButton(const QString &iconName, QWidget *parent) {
    auto *button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("SideNavigationButton"));
    button->setIcon(material_icons::icon(iconName, theme::onPrimary, 20));
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

NavigationDestination::NavigationDestination(const QPixmap &icon, QWidget *parent)
    : QWidget(parent)
    , indicator_(new QWidget(this))
    , label_(new QLabel(this)) {
    setObjectName(QStringLiteral("NavigationDestination"));
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 12);
    column->setSpacing(4);
    indicator_->setObjectName(QStringLiteral("NavigationIndicator"));
    indicator_->setAttribute(Qt::WA_StyledBackground);
    indicator_->setFixedSize(56, 32);
    auto *iconLabel = new QLabel(indicator_);
    iconLabel->setPixmap(icon);
    iconLabel->setAlignment(Qt::AlignCenter);
    auto *iconLayout = new QHBoxLayout(indicator_);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(iconLabel);
    column->addWidget(indicator_, 0, Qt::AlignHCenter);
    label_->setAlignment(Qt::AlignCenter);
    label_->setFont(theme::font(14, QFont::Medium));
    column->addWidget(label_);
}

void NavigationDestination::setLabel(const QString &label) {
    label_->setText(label);
}

QString NavigationDestination::label() const {
    return label_->text();
}

void NavigationDestination::setSelected(bool selected) {
    indicator_->setProperty("selected", selected);
    indicator_->style()->unpolish(indicator_);
    indicator_->style()->polish(indicator_);
    label_->setFont(theme::font(14, selected ? QFont::Bold : QFont::Medium));
}

bool NavigationDestination::isSelected() const {
    return indicator_->property("selected").toBool();
}

void NavigationDestination::mouseReleaseEvent(QMouseEvent *event) {
    if (rect().contains(event->position().toPoint()))
        Q_EMIT chosen();
}

SideNavigation::SideNavigation(Router &router, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , router_(router)
    , panel_(new GradientPanel(this))
    , child_(child) {
    setObjectName(QStringLiteral("SideNavigation"));
    panel_->setObjectName(QStringLiteral("SideNavigationPanel"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(panel_);
    row->addWidget(child_, 1);

    auto *column = new QVBoxLayout(panel_);
    column->setContentsMargins(0, 0, 0, 16);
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
        auto *destination = new NavigationDestination(icons[i], panel_);
        connect(destination, &NavigationDestination::chosen, this,
                [this, i] { chooseDestination(i); });
        destinations_.append(destination);
        column->addWidget(destination);
    }
    column->addStretch(1);

    help_ = bottomButton(QStringLiteral("help"), panel_);
    settings_ = bottomButton(QStringLiteral("settings"), panel_);
    column->addWidget(help_, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(settings_, 0, Qt::AlignHCenter);
    connect(help_, &QPushButton::clicked, this, [this] { HelpRoute().go(router_); });
    connect(settings_, &QPushButton::clicked, this, [this] { SettingsRoute().go(router_); });

    onLanguageChange(this, [this] {
        const S s;
        destinations_[0]->setLabel(s.home());
        destinations_[1]->setLabel(s.device());
        destinations_[2]->setLabel(s.extractorHistoryTitle());
        help_->setText(s.help());
        settings_->setText(s.settingsHomeTitle());
    });

    select(selectedIndexFor(router_.location()));
    connect(&router_, &Router::locationChanged, this,
            [this](const QString &location) { select(selectedIndexFor(location)); });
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
