#include "components/accessibility.h"

#include <QAccessibleWidget>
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

QAccessibleInterface *interfaceFor(const QString &className, QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    // Asked once per class from the most derived upwards; only the first question matters.
    if (!widget || className != QLatin1String(object->metaObject()->className()))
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
    widget->setProperty(kRole, int(role));
}

void explainDisabled(QWidget *widget, const QString &reason) {
    widget->setToolTip(reason);
    widget->setAccessibleDescription(reason);
}

} // namespace qorvin::accessibility
