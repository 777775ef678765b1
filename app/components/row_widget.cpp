#include "components/row_widget.h"

#include <QHBoxLayout>

namespace qorvin {

RowWidget::RowWidget(QWidget *icon, QWidget *title, QWidget *trailing, QWidget *parent)
    : QWidget(parent) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(icon);
    layout->addWidget(title);
    layout->addStretch(1);
    layout->addWidget(trailing, 0, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace qorvin
