#include "pages/placeholder_page.h"

#include "components/app_scaffold.h"
#include "components/language_change.h"
#include "material_icons.h"
#include "theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qorvin {

namespace {

QWidget *centredMessage(const QString &iconName, const QString &text, const QString &detail) {
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->addStretch(1);
    auto *icon = new QLabel(body);
    icon->setPixmap(material_icons::pixmap(iconName, theme::primary, 48));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *message = new QLabel(text, body);
    message->setFont(theme::font(theme::TextStyle::titleMedium));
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
    auto *scaffold = new AppScaffold(
        title(), centredMessage(QStringLiteral("construction"),
                                QStringLiteral("This feature is not available yet."), {}));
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
    layout->addWidget(new AppScaffold(
        QStringLiteral("Page not found"),
        centredMessage(QStringLiteral("error_outline"),
                       QStringLiteral("There is no page at this address."), location)));
}

} // namespace qorvin
