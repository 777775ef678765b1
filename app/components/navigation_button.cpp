#include "components/navigation_button.h"

#include "components/literal_text.h"
#include "theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace qorvin {

namespace {

constexpr QSize kIndicatorSize(56, 32);
constexpr int kStackedTop = 6;
constexpr int kStackedGap = 4;
constexpr int kStackedBottom = 10;
constexpr int kInlinePaddingX = 16;
constexpr int kInlinePaddingY = 10;
constexpr int kInlineGap = 8;
// Room for the focus ring the style sheet draws on the border.
constexpr int kRing = 2;

QFont labelFont(bool selected) {
    return theme::font(14, selected ? QFont::Bold : QFont::Medium);
}

// A navigation entry for screen readers: a page tab that says whether it is the current one
// and can be pressed.
class NavigationButtonInterface : public QAccessibleWidget {
public:
    explicit NavigationButtonInterface(NavigationButton *button)
        : QAccessibleWidget(button, QAccessible::PageTab) {}

    NavigationButton *button() const { return static_cast<NavigationButton *>(widget()); }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isSelected();
        state.selectable = true;
        state.selected = button()->isSelected();
        return state;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && button()->accessibleName().isEmpty())
            return button()->label();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override {
        if (name == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface *navigationButtonInterface(const QString &className, QObject *object) {
    if (className == QLatin1String(NavigationButton::staticMetaObject.className()))
        return new NavigationButtonInterface(static_cast<NavigationButton *>(object));
    return nullptr;
}

void installInterface() {
    static const bool installed = [] {
        QAccessible::installFactory(navigationButtonInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

NavigationButton::NavigationButton(const QPixmap &icon, Shape shape, QWidget *parent)
    : QAbstractButton(parent)
    , icon_(icon)
    , shape_(shape) {
    installInterface();
    setObjectName(QStringLiteral("NavigationButton"));
    setProperty("shape",
                shape == Shape::stacked ? QStringLiteral("stacked") : QStringLiteral("inline"));
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(shape == Shape::stacked ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  QSizePolicy::Fixed);
}

void NavigationButton::setLabel(const QString &label) {
    label_ = label;
    // Kept in step for QAbstractButton's own users; escaped so it grabs no shortcut.
    setText(escapeMnemonics(label));
    setAccessibleName(label);
    updateGeometry();
    update();
}

void NavigationButton::setSelected(bool selected) {
    if (selected == isChecked() && property("selected").isValid())
        return;
    setChecked(selected);
    setProperty("selected", selected);
    style()->unpolish(this);
    style()->polish(this);
    updateGeometry();
    update();
    QAccessible::State changed;
    changed.checked = true;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

QSize NavigationButton::sizeHint() const {
    const QFontMetrics metrics(labelFont(true));
    const int textWidth = metrics.horizontalAdvance(label_);
    if (shape_ == Shape::stacked) {
        const int width = std::max(kIndicatorSize.width(), textWidth) + 2 * (kRing + 8);
        return {width, kStackedTop + kIndicatorSize.height() + kStackedGap + metrics.height() +
                           kStackedBottom + 2 * kRing};
    }
    const QSize icon = icon_.deviceIndependentSize().toSize();
    return {2 * (kRing + kInlinePaddingX) + icon.width() + kInlineGap + textWidth,
            2 * (kRing + kInlinePaddingY) + std::max(icon.height(), metrics.height())};
}

QSize NavigationButton::minimumSizeHint() const {
    if (shape_ == Shape::stacked)
        return {kIndicatorSize.width() + 2 * kRing, sizeHint().height()};
    return sizeHint();
}

void NavigationButton::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void NavigationButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // Background, hover and the focus ring come from the theme's style sheet.
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(theme::onPrimary);
    painter.setFont(labelFont(isSelected()));
    const QRect inner = rect().adjusted(kRing, kRing, -kRing, -kRing);
    const QSize icon = icon_.deviceIndependentSize().toSize();
    if (shape_ == Shape::stacked) {
        QRect indicator(QPoint(), kIndicatorSize);
        indicator.moveCenter(
            QPoint(inner.center().x(), inner.top() + kStackedTop + kIndicatorSize.height() / 2));
        if (isSelected()) {
            QColor mark = theme::onPrimary;
            mark.setAlpha(41); // 16 %
            painter.setBrush(mark);
            painter.setPen(Qt::NoPen);
            painter.drawRoundedRect(indicator, 16, 16);
            painter.setPen(theme::onPrimary);
        }
        QRect iconRect(QPoint(), icon);
        iconRect.moveCenter(indicator.center());
        painter.drawPixmap(iconRect, icon_);
        const QRect text(inner.left(), indicator.bottom() + 1 + kStackedGap, inner.width(),
                         painter.fontMetrics().height());
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(label_, Qt::ElideRight, text.width()));
        return;
    }
    QRect iconRect(QPoint(), icon);
    iconRect.moveCenter(
        QPoint(inner.left() + kInlinePaddingX + icon.width() / 2, inner.center().y()));
    painter.drawPixmap(iconRect, icon_);
    const int textLeft = iconRect.right() + 1 + kInlineGap;
    const QRect text(textLeft, inner.top(), inner.right() - textLeft, inner.height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(label_, Qt::ElideRight, text.width()));
}

} // namespace qorvin
