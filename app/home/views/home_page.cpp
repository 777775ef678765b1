#include "home/views/home_page.h"

#include "components/accessibility.h"
#include "components/app_scaffold.h"
#include "components/language_change.h"
#include "l10n/s.h"
#include "theme.h"

#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace qorvin {

namespace {
constexpr int kLogoHeight = 200;
}

HomePage::HomePage(QWidget *parent)
    : QWidget(parent)
    , tagline_(new QLabel) {
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->addStretch(1);
    auto *logo = new QLabel(body);
    logo->setObjectName(QStringLiteral("HomeLogo"));
    const qreal ratio = qGuiApp->devicePixelRatio();
    QPixmap picture = QPixmap(QStringLiteral(":/assets/images/qorvinLogo.png"))
                          .scaledToHeight(int(kLogoHeight * ratio), Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    logo->setPixmap(picture);
    logo->setAlignment(Qt::AlignCenter);
    // The product's name, which no language translates.
    accessibility::nameIcon(logo, QStringLiteral("Qorvin"));
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    tagline_->setObjectName(QStringLiteral("Tagline"));
    tagline_->setFont(theme::font(20));
    tagline_->setAlignment(Qt::AlignCenter);
    column->addWidget(tagline_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    onLanguageChange(tagline_, [label = tagline_] { label->setText(S().tagline()); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Titled in the interface language like every other page.
    auto *scaffold = new AppScaffold(S().home(), body);
    layout->addWidget(scaffold);
    onLanguageChange(scaffold, [scaffold] { scaffold->setTitle(S().home()); });
}

} // namespace qorvin
