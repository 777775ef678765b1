#pragma once

#include <QWidget>

namespace qorvin {

// Icon, title, free space, and a trailing element at the right end.
class RowWidget : public QWidget {
    Q_OBJECT
public:
    RowWidget(QWidget *icon, QWidget *title, QWidget *trailing, QWidget *parent = nullptr);
};

} // namespace qorvin
