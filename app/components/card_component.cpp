#include "components/card_component.h"

#include <QLayout>
#include <QVBoxLayout>

namespace qorvin {

CardComponent::CardComponent(QWidget *child, QWidget *parent)
    : QFrame(parent)
    , child_(child) {
    setObjectName(QStringLiteral("CardComponent"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(child);
    setCompact(false);
}

void CardComponent::setCompact(bool compact) {
    layout()->setContentsMargins(compact ? QMargins(12, 8, 12, 8) : QMargins(24, 28, 24, 28));
    // The child's own padding closes up by half as well; what it was is kept for going back.
    QLayout *inner = child_ ? child_->layout() : nullptr;
    if (!inner || (!compact && !childMargins_))
        return;
    if (!childMargins_)
        childMargins_ = inner->contentsMargins();
    inner->setContentsMargins(compact ? *childMargins_ / 2 : *childMargins_);
}

} // namespace qorvin
