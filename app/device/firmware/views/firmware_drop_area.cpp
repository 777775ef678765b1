#include "device/firmware/views/firmware_drop_area.h"

#include "components/async_button.h"
#include "components/language_change.h"
#include "l10n/s.h"
#include "settings/views/file_chooser.h"
#include "theme.h"

#include <QPointer>

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

namespace qorvin {

namespace {
constexpr int kHeight = 140;
constexpr qreal kRadius = 12;
} // namespace

FirmwareDropArea::FirmwareDropArea(QWidget *parent)
    : QFrame(parent)
    , title_(new QLabel(this))
    , hint_(new QLabel(this))
    , choose_(new AsyncButton(
          {QString(), {}, AsyncButtonStyle::small, true, [this]() { return chooseFile(); }},
          this)) {
    setObjectName(QStringLiteral("FirmwareDropArea"));
    setAcceptDrops(true);
    setFixedHeight(kHeight);
    title_->setObjectName(QStringLiteral("DropTitle"));
    choose_->setObjectName(QStringLiteral("ChooseFirmwareFile"));
    title_->setFont(theme::font(18, QFont::Medium));
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::primary)));
    auto *column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(title_, 0, Qt::AlignHCenter);
    column->addWidget(hint_, 0, Qt::AlignHCenter);
    column->addWidget(choose_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    onLanguageChange(this, [this] {
        title_->setText(S().deviceFirmwareUpdateTitle());
        hint_->setText(S().deviceFirmwareDropTitle());
        setAccessibleName(S().deviceFirmwareUpdateTitle());
        setAccessibleDescription(S().deviceFirmwareDropTitle());
        choose_->setText(S().deviceFirmwareChooseFile());
    });
}

QCoro::Task<> FirmwareDropArea::chooseFile() {
    QPointer<FirmwareDropArea> self(this);
    const QStringList extensions{QStringLiteral("bin")};
    const std::optional<QStringList> chosen =
        co_await qorvin::chooseFile(window(), S().deviceFirmwareChooseFile(), extensions);
    if (!self || !chosen || !onDrop_)
        co_return;
    // A chosen file takes the same road as a dropped one, with its checks.
    QList<QUrl> files;
    for (const QString &path : *chosen)
        files.append(QUrl::fromLocalFile(path));
    onDrop_(files);
}

void FirmwareDropArea::setDragging(bool dragging) {
    if (dragging == isDragging_)
        return;
    isDragging_ = dragging;
    update();
}

void FirmwareDropArea::dragEnterEvent(QDragEnterEvent *event) {
    if (!event->mimeData()->hasUrls())
        return;
    setDragging(true);
    event->acceptProposedAction();
}

void FirmwareDropArea::dragMoveEvent(QDragMoveEvent *event) {
    setDragging(true);
    event->acceptProposedAction();
}

void FirmwareDropArea::dragLeaveEvent(QDragLeaveEvent *event) {
    setDragging(false);
    event->accept();
}

void FirmwareDropArea::dropEvent(QDropEvent *event) {
    setDragging(false);
    event->acceptProposedAction();
    if (onDrop_)
        onDrop_(event->mimeData()->urls());
}

void FirmwareDropArea::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(theme::primary, 2, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(isDragging_ ? theme::secondary : QColor(Qt::transparent));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kRadius, kRadius);
}

} // namespace qorvin
