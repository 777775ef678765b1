#include "components/page_focus.h"

#include <QAbstractButton>
#include <QVariant>
#include <QWidget>

namespace qorvin {

namespace {

constexpr char kNavigationRegion[] = "qorvinNavigationRegion";

bool inNavigationRegion(const QWidget *widget, const QWidget *page) {
    for (const QWidget *w = widget; w && w != page; w = w->parentWidget()) {
        if (w->property(kNavigationRegion).toBool())
            return true;
    }
    return false;
}

// The page's Tab stops in Tab order.
QList<QWidget *> tabStops(QWidget *page) {
    QList<QWidget *> stops;
    QWidget *w = page;
    do {
        if (w != page && page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) &&
            w->isEnabled() && w->isVisibleTo(page) && !w->focusProxy())
            stops.append(w);
        w = w->nextInFocusChain();
    } while (w && w != page);
    return stops;
}

} // namespace

void markNavigationRegion(QWidget *region) {
    region->setProperty(kNavigationRegion, true);
}

QWidget *firstControlOf(QWidget *page) {
    if (!page)
        return nullptr;
    const QList<QWidget *> stops = tabStops(page);
    for (QWidget *stop : stops) {
        if (!inNavigationRegion(stop, page))
            return stop;
    }
    for (QWidget *stop : stops) {
        if (auto *button = qobject_cast<QAbstractButton *>(stop); button && button->isChecked())
            return stop;
    }
    return stops.value(0);
}

void focusFirstControl(QWidget *page) {
    if (QWidget *control = firstControlOf(page))
        control->setFocus(Qt::OtherFocusReason);
}

} // namespace qorvin
