#include "components/list_text.h"

#include "components/language_change.h"
#include "l10n/s.h"
#include "theme.h"

#include <QLabel>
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

} // namespace qorvin
