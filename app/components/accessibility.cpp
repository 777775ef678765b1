#include "components/accessibility.h"

#include <QAccessibleWidget>
#include <QSet>
#include <QVariant>
#include <QWidget>

namespace qorvin::accessibility {

namespace {

constexpr char kDecorative[] = "qorvinDecorative";
constexpr char kRole[] = "qorvinAccessibleRole";

// Skipped by screen readers: no name, not shown, never focused.
class DecorativeInterface : public QAccessibleWidget {
public:
    explicit DecorativeInterface(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Graphic) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }
    QString text(QAccessible::Text) const override { return {}; }
};

// The widgets the helpers below were given. Qt asks the factory about every object that gets an
// interface, Qt WebEngine's included, whose classes carry no type information: the factory
// looks an object up here by its address and touches only the widgets it finds.
QSet<const QObject *> &markedWidgets() {
    static QSet<const QObject *> widgets;
    return widgets;
}

void remember(QWidget *widget) {
    if (markedWidgets().contains(widget))
        return;
    markedWidgets().insert(widget);
    QObject::connect(widget, &QObject::destroyed, [widget] { markedWidgets().remove(widget); });
}

QAccessibleInterface *interfaceFor(const QString &className, QObject *object) {
    if (!markedWidgets().contains(object))
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Asked once per class from the most derived upwards; only the first question matters.
    if (className != QLatin1String(widget->metaObject()->className()))
        return nullptr;
    if (widget->property(kDecorative).toBool())
        return new DecorativeInterface(widget);
    const QVariant role = widget->property(kRole);
    if (role.isValid())
        return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
    return nullptr;
}

} // namespace

void install() {
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
    Q_UNUSED(installed);
}

void markDecorative(QWidget *widget) {
    install();
    remember(widget);
    widget->setProperty(kDecorative, true);
    widget->setFocusPolicy(Qt::NoFocus);
}

bool isDecorative(const QWidget *widget) {
    return widget->property(kDecorative).toBool();
}

void nameIcon(QWidget *icon, const QString &name, const QString &description) {
    icon->setAccessibleName(name);
    icon->setAccessibleDescription(description);
}

void setRole(QWidget *widget, QAccessible::Role role) {
    install();
    remember(widget);
    widget->setProperty(kRole, int(role));
}

void explainDisabled(QWidget *widget, const QString &reason) {
    widget->setToolTip(reason);
    widget->setAccessibleDescription(reason);
}

} // namespace qorvin::accessibility
