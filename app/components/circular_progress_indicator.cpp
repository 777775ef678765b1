#include "components/circular_progress_indicator.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace qorvin {

namespace {
constexpr int kTurnMilliseconds = 1300;
}

CircularProgressIndicator::CircularProgressIndicator(int diameter, qreal strokeWidth,
                                                     const QColor &color, QWidget *parent)
    : QWidget(parent)
    , strokeWidth_(strokeWidth)
    , color_(color)
    , spin_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("CircularProgressIndicator"));
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    spin_->setStartValue(0.0);
    spin_->setEndValue(1.0);
    spin_->setDuration(kTurnMilliseconds);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void CircularProgressIndicator::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color_, strokeWidth_);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    const qreal inset = strokeWidth_ / 2.0;
    const QRectF arc = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const qreal phase = spin_->currentValue().toReal();
    // The arc turns and breathes between a short and a three-quarter stroke.
    const qreal span = 40.0 + 230.0 * (0.5 - 0.5 * std::cos(phase * 2.0 * M_PI));
    const int start = int((90.0 - phase * 720.0) * 16.0);
    painter.drawArc(arc, start, -int(span * 16.0));
}

void CircularProgressIndicator::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    spin_->start();
}

void CircularProgressIndicator::hideEvent(QHideEvent *event) {
    spin_->stop();
    QWidget::hideEvent(event);
}

} // namespace qorvin
