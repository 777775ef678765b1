#include "auth/views/progress_dots.h"

#include "components/language_change.h"
#include "l10n/s.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace qorvin {

namespace {
constexpr int kSteps = 24;
}

ProgressDots::ProgressDots(QColor color, QWidget *parent)
    : QWidget(parent)
    , color_(color)
    , timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("ProgressDots"));
    onLanguageChange(this, [this] { setAccessibleName(S().signInBusy()); });
    setFixedSize(sizeHint());
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, &ProgressDots::step);
}

bool ProgressDots::isAnimating() const {
    return timer_->isActive();
}

void ProgressDots::step() {
    // Covered: each step would only make the window repaint what lies over the dots. The next
    // paint, once they are uncovered, starts them again.
    if (visibleRegion().isEmpty()) {
        timer_->stop();
        return;
    }
    phase_ = (phase_ + 1) % kSteps;
    update();
}

void ProgressDots::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    timer_->start();
}

void ProgressDots::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    timer_->stop();
}

void ProgressDots::paintEvent(QPaintEvent *) {
    if (!timer_->isActive() && isVisible())
        timer_->start();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    const qreal spacing = width() / 3.0;
    for (int i = 0; i < 3; ++i) {
        const qreal t = std::sin((phase_ / qreal(kSteps) - i / 6.0) * 2 * M_PI);
        const qreal radius = 4.0 + 2.5 * std::max<qreal>(0.0, t);
        painter.drawEllipse(QPointF(spacing * (i + 0.5), height() / 2.0), radius, radius);
    }
}

} // namespace qorvin
