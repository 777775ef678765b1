#include "components/card_component.h"

#include <QVBoxLayout>

namespace qorvin {

CardComponent::CardComponent(QWidget *child, QWidget *parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("CardComponent"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 28, 24, 28);
    layout->addWidget(child);
}

} // namespace qorvin
