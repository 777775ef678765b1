#include "components/tooltip_popup.h"

#include "l10n/s.h"
#include "material_icons.h"
#include "theme.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace qorvin {

void TooltipController::show() {
    if (showing_)
        return;
    showing_ = true;
    Q_EMIT showingChanged(true);
}

void TooltipController::hide() {
    if (!showing_)
        return;
    showing_ = false;
    Q_EMIT showingChanged(false);
}

namespace {

constexpr int kOverlap = 10;
constexpr int kArrowHeight = 8;
constexpr int kArrowHalfWidth = 9;
constexpr int kMaxPanelWidth = 420;
const QColor kDim(0, 0, 0, 0x1F);

// Covers the window, dims it lightly, draws the arrow, and closes on any tap.
class TooltipOverlay : public QWidget {
public:
    TooltipOverlay(QWidget *window, TooltipController *controller)
        : QWidget(window)
        , controller_(controller) {
        setGeometry(window->rect());
    }

    QPoint arrowTip;
    bool arrowDown = true;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), kDim);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath arrow;
        const int dy = arrowDown ? -kArrowHeight : kArrowHeight;
        arrow.moveTo(arrowTip);
        arrow.lineTo(arrowTip + QPoint(-kArrowHalfWidth, dy));
        arrow.lineTo(arrowTip + QPoint(kArrowHalfWidth, dy));
        arrow.closeSubpath();
        painter.fillPath(arrow, theme::error);
    }
    void mousePressEvent(QMouseEvent *) override {
        if (controller_)
            controller_->hide();
    }

private:
    QPointer<TooltipController> controller_;
};

} // namespace

TooltipPopup::TooltipPopup(QString title, QString message, TooltipController *controller,
                           QWidget *parent)
    : QWidget(parent)
    , title_(std::move(title))
    , message_(std::move(message))
    , controller_(controller) {
    setObjectName(QStringLiteral("TooltipPopup"));
    setFixedSize(0, 0);
    if (controller_) {
        connect(controller_, &TooltipController::showingChanged, this,
                [this](bool showing) { showing ? open() : close(); });
        if (controller_->isShowing())
            open();
    }
}

TooltipPopup::~TooltipPopup() {
    delete overlay_.data();
}

void TooltipPopup::open() {
    if (overlay_ || !window())
        return;
    QWidget *host = window();
    auto *overlay = new TooltipOverlay(host, controller_);
    overlay_ = overlay;

    panel_ = new QFrame(overlay);
    panel_->setObjectName(QStringLiteral("TooltipPanel"));
    panel_->setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(panel_);
    column->setContentsMargins(16, 12, 40, 12);
    column->setSpacing(4);
    auto *title = new QLabel(title_, panel_);
    title->setFont(theme::font(theme::TextStyle::bodyLarge));
    auto *message = new QLabel(message_, panel_);
    message->setFont(theme::font(theme::TextStyle::bodySmall));
    // Taps on the texts reach the panel, which closes the pop-up.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    message->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(title);
    column->addWidget(message);
    auto *closeButton = new QToolButton(panel_);
    closeButton->setObjectName(QStringLiteral("TooltipClose"));
    closeButton->setIcon(material_icons::icon(QStringLiteral("close"), theme::onPrimary, 18));
    closeButton->setAutoRaise(true);
    closeButton->setIconSize(QSize(18, 18));
    closeButton->setFixedSize(24, 24);
    closeButton->setAccessibleName(S().close());
    closeButton->setStyleSheet(
        QStringLiteral("QToolButton { border: %1px solid transparent; border-radius: 4px;"
                       " background: transparent; } QToolButton:focus { border-color: %2; }")
            .arg(theme::kFocusRingWidth)
            .arg(theme::css(theme::focusRingOnDark)));
    connect(closeButton, &QToolButton::clicked, controller_, &TooltipController::hide);

    // As wide as the texts on one line, wrapping only beyond the widest panel.
    const QMargins margins = column->contentsMargins();
    const int textWidth = std::max(title->sizeHint().width(), message->sizeHint().width());
    const int width = std::min(kMaxPanelWidth, textWidth + margins.left() + margins.right());
    title->setWordWrap(true);
    message->setWordWrap(true);
    const QSize size(width, column->heightForWidth(width));
    panel_->setFixedSize(size);
    closeButton->move(size.width() - 10 - closeButton->width(), 10);
    closeButton->raise();

    // Above the anchor when there is room, overlapping it by 10 pixels; below otherwise.
    const QPoint anchor = mapTo(host, QPoint(0, 0));
    int x = anchor.x() - size.width() / 2;
    x = std::clamp(x, 8, std::max(8, host->width() - size.width() - 8));
    int y = anchor.y() - size.height() - kArrowHeight + kOverlap;
    overlay->arrowDown = y >= 0;
    if (!overlay->arrowDown)
        y = anchor.y() + kArrowHeight - kOverlap;
    panel_->move(x, y);
    overlay->arrowTip = overlay->arrowDown ? QPoint(anchor.x(), y + size.height() + kArrowHeight)
                                           : QPoint(anchor.x(), y - kArrowHeight);
    overlay->show();
    overlay->raise();
    // Keyboard users land on the way out.
    closeButton->setFocus(Qt::PopupFocusReason);
}

void TooltipPopup::close() {
    // Closing usually happens inside a tap on the overlay, so it goes away after that event.
    if (overlay_) {
        overlay_->hide();
        overlay_->deleteLater();
    }
    overlay_ = nullptr;
    panel_ = nullptr;
}

} // namespace qorvin
