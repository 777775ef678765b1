#include "components/info_icon.h"

#include "material_icons.h"
#include "theme.h"

#include <QKeyEvent>
#include <QToolTip>

namespace qorvin {

InfoIcon::InfoIcon(int pixelSize, const QColor &color, QWidget *parent)
    : QLabel(parent) {
    setObjectName(QStringLiteral("InfoIcon"));
    setPixmap(material_icons::pixmap(QStringLiteral("info"), color, pixelSize));
    setAlignment(Qt::AlignCenter);
    // The icon plus the focus ring around it.
    const int side = pixelSize + 2 * (theme::kFocusRingWidth + 1);
    setFixedSize(side, side);
    setFocusPolicy(Qt::StrongFocus);
}

void InfoIcon::setTexts(const QString &name, const QString &explanation) {
    setAccessibleName(name);
    setAccessibleDescription(explanation);
    setToolTip(explanation);
    if (hasFocus())
        showExplanation();
}

void InfoIcon::showExplanation() {
    QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this);
}

void InfoIcon::focusInEvent(QFocusEvent *event) {
    QLabel::focusInEvent(event);
    showExplanation();
}

void InfoIcon::focusOutEvent(QFocusEvent *event) {
    QLabel::focusOutEvent(event);
    QToolTip::hideText();
}

void InfoIcon::keyPressEvent(QKeyEvent *event) {
    // Space or Return brings the explanation back after it timed out.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        showExplanation();
        return;
    }
    QLabel::keyPressEvent(event);
}

} // namespace qorvin
