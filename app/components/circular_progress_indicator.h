#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace qorvin {

// A spinning arc showing that something is under way.
class CircularProgressIndicator : public QWidget {
    Q_OBJECT
public:
    CircularProgressIndicator(int diameter, qreal strokeWidth, const QColor &color,
                              QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    qreal strokeWidth_;
    QColor color_;
    QVariantAnimation *spin_;
};

} // namespace qorvin
