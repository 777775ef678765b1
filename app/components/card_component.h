#pragma once

#include <QFrame>

namespace qorvin {

// A white card with rounded corners around one child.
class CardComponent : public QFrame {
    Q_OBJECT
public:
    explicit CardComponent(QWidget *child, QWidget *parent = nullptr);
};

} // namespace qorvin
