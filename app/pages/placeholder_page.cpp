#include "pages/placeholder_page.h"

#include "components/accessibility.h"
#include "components/app_scaffold.h"
#include "components/language_change.h"
#include "l10n/s.h"
#include "material_icons.h"
#include "theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qorvin {

namespace {

// An icon over a message in the interface language (`text` is asked again on every language
// change) and an optional detail shown as it is.
QWidget *centredMessage(const QString &iconName, std::function<QString()> text,
                        const QString &detail) {
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->addStretch(1);
    auto *icon = new QLabel(body);
    icon->setPixmap(material_icons::pixmap(iconName, theme::primary, 48));
    accessibility::markDecorative(icon);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *message = new QLabel(body);
    message->setFont(theme::font(theme::TextStyle::titleMedium));
    onLanguageChange(message, [message, text] { message->setText(text()); });
    column->addWidget(message, 0, Qt::AlignHCenter);
    if (!detail.isEmpty()) {
        auto *more = new QLabel(detail, body);
        more->setFont(theme::font(theme::TextStyle::bodyMedium));
        more->setTextFormat(Qt::PlainText);
        column->addWidget(more, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return body;
}

} // namespace

PlaceholderPage::PlaceholderPage(std::function<QString()> title, QWidget *parent)
    : QWidget(parent) {
    auto *scaffold =
        new AppScaffold(title(), centredMessage(QStringLiteral("construction"),
                                                [] { return S().featureUnavailable(); }, {}));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
    onLanguageChange(scaffold, [scaffold, title] { scaffold->setTitle(title()); });
}

RouteErrorPage::RouteErrorPage(const QString &location, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("RouteErrorPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scaffold = new AppScaffold(
        S().pageNotFoundTitle(),
        centredMessage(
            QStringLiteral("error_outline"), [] { return S().pageNotFoundMessage(); }, location));
    onLanguageChange(scaffold, [scaffold] { scaffold->setTitle(S().pageNotFoundTitle()); });
    layout->addWidget(scaffold);
}

} // namespace qorvin
