#include "components/load_failure_panel.h"

#include "components/accessibility.h"
#include "components/language_change.h"
#include "l10n/s.h"
#include "material_icons.h"
#include "theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorvin {

namespace {

constexpr int kIconSize = 48;

QPushButton *button(const char *objectName, QWidget *parent) {
    auto *made = new QPushButton(parent);
    made->setObjectName(QLatin1String(objectName));
    made->setProperty("asyncStyle", QStringLiteral("normal"));
    made->setCursor(Qt::PointingHandCursor);
    made->setFocusPolicy(Qt::StrongFocus);
    return made;
}

} // namespace

LoadFailurePanel::LoadFailurePanel(std::function<QString()> message, std::function<void()> onRetry,
                                   std::function<void()> onCancel, QWidget *parent)
    : QWidget(parent)
    , message_(new QLabel(this))
    , retry_(button("LoadFailureRetry", this)) {
    setObjectName(QStringLiteral("LoadFailurePanel"));
    retry_->setIcon(material_icons::icon(QStringLiteral("refresh"), theme::primary, 18));
    auto *column = new QVBoxLayout(this);
    column->addStretch(1);
    auto *icon = new QLabel(this);
    icon->setPixmap(material_icons::pixmap(QStringLiteral("cloud_off"), theme::primary, kIconSize));
    accessibility::markDecorative(icon);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    message_->setObjectName(QStringLiteral("LoadFailureMessage"));
    message_->setFont(theme::font(theme::TextStyle::bodyLarge));
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignCenter);
    message_->setTextFormat(Qt::PlainText);
    column->addWidget(message_);
    column->addSpacing(12);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(retry_);
    connect(retry_, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] { onRetry(); });
    if (onCancel) {
        cancel_ = button("LoadFailureCancel", this);
        buttons->addWidget(cancel_);
        connect(cancel_, &QPushButton::clicked, this,
                [onCancel = std::move(onCancel)] { onCancel(); });
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);

    onLanguageChange(this, [this, message = std::move(message)] {
        const S s;
        const QString text = message();
        message_->setText(text);
        retry_->setText(s.documentLoadRetry());
        retry_->setAccessibleName(s.documentLoadRetry());
        // Heard together with the button, which is where the focus goes on a failure.
        retry_->setAccessibleDescription(text);
        if (cancel_) {
            cancel_->setText(s.signInLoadCancel());
            cancel_->setAccessibleName(s.signInLoadCancel());
        }
    });
}

void LoadFailurePanel::showFor(QWidget *area) {
    const QWidget *focused = QApplication::focusWidget();
    const bool takeFocus = !focused || (area && area->isAncestorOf(focused)) || focused == area;
    show();
    if (takeFocus && isVisible())
        retry_->setFocus(Qt::OtherFocusReason);
}

} // namespace qorvin
