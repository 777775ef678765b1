#include "components/snack_bar.h"

#include <QEvent>
#include <QLabel>
#include <QStyle>
#include <QTimer>

namespace qorvin {

namespace {
constexpr int kMargin = 16;
} // namespace

SnackBarMessenger::SnackBarMessenger(QWidget *parent)
    : QWidget(parent)
    , bar_(new QLabel(this))
    , timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("SnackBarMessenger"));
    bar_->setObjectName(QStringLiteral("SnackBar"));
    bar_->setWordWrap(true);
    bar_->setAttribute(Qt::WA_StyledBackground);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        bar_->hide();
        hide();
        showNext();
    });
    parent->installEventFilter(this);
    hide();
}

void SnackBarMessenger::showMessage(const QString &text, bool isError,
                                    std::chrono::milliseconds shownFor) {
    waiting_.enqueue({text, isError, shownFor});
    if (!timer_->isActive())
        showNext();
}

void SnackBarMessenger::showNext() {
    if (waiting_.isEmpty())
        return;
    const Message next = waiting_.dequeue();
    bar_->setText(next.text);
    bar_->setProperty("isError", next.isError);
    bar_->style()->unpolish(bar_);
    bar_->style()->polish(bar_);
    bar_->show();
    show();
    place();
    raise();
    timer_->start(next.shownFor);
}

std::chrono::milliseconds SnackBarMessenger::shownFor() const {
    return timer_->intervalAsDuration();
}

void SnackBarMessenger::place() {
    const QWidget *host = parentWidget();
    const int width = host->width() - 2 * kMargin;
    bar_->setFixedWidth(width);
    const int height =
        bar_->heightForWidth(width) > 0 ? bar_->heightForWidth(width) : bar_->sizeHint().height();
    bar_->setFixedHeight(height);
    bar_->move(0, 0);
    setGeometry(kMargin, host->height() - height - kMargin, width, height);
}

bool SnackBarMessenger::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

} // namespace qorvin
