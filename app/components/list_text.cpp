#include "components/list_text.h"

#include "components/language_change.h"
#include "l10n/s.h"
#include "theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorvin {

ListText::ListText(QString text, ProcessingState status, QWidget *parent)
    : QWidget(parent)
    , title_(new QLabel(std::move(text), this)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    title_->setFont(theme::font(theme::TextStyle::titleMedium));
    layout->addWidget(title_);
    if (status != ProcessingState::error)
        return;
    QColor faded = theme::error;
    faded.setAlphaF(0.6f);
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::error)));
    error_ = new QLabel(this);
    error_->setFont(theme::font(theme::TextStyle::bodySmall));
    error_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(faded)));
    onLanguageChange(error_, [label = error_] { label->setText(S().historyProcessingError()); });
    layout->addWidget(error_);
}

void ListText::setOpenAction(std::function<void()> open) {
    if (!open_) {
        // A button, not a rich-text link: it takes the focus and reads as one control.
        QString shown = title_->text();
        open_ = new QPushButton(shown.replace(u'&', QStringLiteral("&&")), this);
        open_->setObjectName(QStringLiteral("ExportNameLink"));
        open_->setFlat(true);
        open_->setCursor(Qt::PointingHandCursor);
        open_->setFont(title_->font());
        open_->setAccessibleName(title_->text());
        open_->setStyleSheet(QStringLiteral("QPushButton#ExportNameLink { border: none; padding: 0;"
                                            " text-align: left; text-decoration: underline;"
                                            " color: %1; }")
                                 .arg(theme::css(error_ ? theme::error : theme::onSurface)));
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, open_, 0, Qt::AlignLeft);
        title_->hide();
        onLanguageChange(open_, [button = open_] {
            button->setAccessibleDescription(S().historyShowOverview());
        });
    }
    open_->disconnect(this);
    connect(open_, &QPushButton::clicked, this, std::move(open));
}

} // namespace qorvin
