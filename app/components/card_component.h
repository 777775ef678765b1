#pragma once

#include <QFrame>
#include <QMargins>
#include <QPointer>

#include <optional>

namespace qorvin {

// A white card with rounded corners around one child.
class CardComponent : public QFrame {
    Q_OBJECT
public:
    explicit CardComponent(QWidget *child, QWidget *parent = nullptr);

    // Narrower padding around the child and inside it, for pages that must fit a small screen.
    void setCompact(bool compact);

private:
    QPointer<QWidget> child_;
    std::optional<QMargins> childMargins_;
};

} // namespace qorvin
