#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

namespace qorvin {

// Three dots that grow and shrink in turn: the busy indicator of the sign-in page. They stand
// still while nobody can see them: hidden, or covered (by the sign-in page laid over the
// window while the user types, or our message while it waits for them).
class ProgressDots : public QWidget {
    Q_OBJECT
public:
    explicit ProgressDots(QColor color, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {64, 24}; }

    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void step();

    QColor color_;
    QTimer *timer_;
    int phase_ = 0;
};

} // namespace qorvin
