#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

namespace qorvin {

// Three dots that grow and shrink in turn: the busy indicator of the sign-in page.
class ProgressDots : public QWidget {
    Q_OBJECT
public:
    explicit ProgressDots(QColor color, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {64, 24}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor color_;
    QTimer *timer_;
    int phase_ = 0;
};

} // namespace qorvin
