#include "components/confirmation_dialog.h"

#include "components/async_button.h"
#include "components/dialog_finished.h"
#include "theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace qorvin {

namespace {
constexpr int kPanelWidth = 480;
const QColor kBarrier(0, 0, 0, 0x8A);
} // namespace

ConfirmationDialog::ConfirmationDialog(QString title, QWidget *content, QString confirmText,
                                       QString cancelText, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
    , panel_(new QFrame(this)) {
    setObjectName(QStringLiteral("ConfirmationDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);

    panel_->setObjectName(QStringLiteral("ConfirmationPanel"));
    panel_->setFixedWidth(kPanelWidth);
    auto *column = new QVBoxLayout(panel_);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto *heading = new QLabel(std::move(title), panel_);
    heading->setFont(theme::font(theme::TextStyle::titleLarge));
    heading->setWordWrap(true);
    column->addWidget(heading);
    if (content)
        column->addWidget(content);

    confirm_ = new AsyncButton({std::move(confirmText),
                                {},
                                AsyncButtonStyle::primary,
                                false,
                                [this]() -> QCoro::Task<> {
                                    accept();
                                    co_return;
                                }},
                               panel_);
    cancel_ = new AsyncButton({std::move(cancelText),
                               {},
                               AsyncButtonStyle::normal,
                               false,
                               [this]() -> QCoro::Task<> {
                                   reject();
                                   co_return;
                               }},
                              panel_);
    // Return and the first focus go to the harmless answer: every confirmation here guards
    // something that changes or erases data.
    cancel_->setDefault(true);
    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    buttons->addStretch(1);
    buttons->addWidget(confirm_);
    buttons->addWidget(cancel_);
    column->addLayout(buttons);

    // The panel is as tall as its wrapped content needs at its fixed width.
    if (column->hasHeightForWidth())
        panel_->setFixedHeight(column->heightForWidth(kPanelWidth));

    auto *outer = new QVBoxLayout(this);
    outer->addStretch(1);
    outer->addWidget(panel_, 0, Qt::AlignHCenter);
    outer->addStretch(1);

    if (parent && parent->window()) {
        const QWidget *host = parent->window();
        setGeometry(QRect(host->mapToGlobal(QPoint(0, 0)), host->size()));
    } else {
        resize(kPanelWidth + 80, 320);
    }
}

QCoro::Task<std::optional<bool>> ConfirmationDialog::show(QWidget *parent, QString title,
                                                          QWidget *content, QString confirmText,
                                                          QString cancelText) {
    QPointer<ConfirmationDialog> dialog = new ConfirmationDialog(
        std::move(title), content, std::move(confirmText), std::move(cancelText), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->open();
    dialog->cancelButton()->setFocus();
    DialogFinished finished(dialog);
    const std::optional<int> result = co_await finished;
    if (result)
        dialog->deleteLater();
    std::optional<bool> confirmed;
    if (result == QDialog::Accepted)
        confirmed = true;
    co_return confirmed;
}

void ConfirmationDialog::mousePressEvent(QMouseEvent *event) {
    // A tap beside the panel dismisses the dialog.
    if (!panel_->geometry().contains(event->position().toPoint()))
        reject();
    else
        QDialog::mousePressEvent(event);
}

void ConfirmationDialog::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), kBarrier);
}

} // namespace qorvin
