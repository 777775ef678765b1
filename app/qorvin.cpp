#include "qorvin.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace qorvin {

namespace {
constexpr int kMessageMilliseconds = 4000;
}

Qorvin::Qorvin(PreferenceStore &store, QWidget *parent)
    : QWidget(parent)
    , settings_(std::make_unique<SettingsCubit>(store))
    , layout_(new QVBoxLayout(this))
    , messageBar_(new QLabel(this)) {
    setObjectName(QStringLiteral("Qorvin"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->addStretch(1);
    messageBar_->setObjectName(QStringLiteral("messageBar"));
    messageBar_->setWordWrap(true);
    messageBar_->hide();
    layout_->addWidget(messageBar_);
}

Qorvin::~Qorvin() = default;

void Qorvin::showMessage(const QString &text, bool isError) {
    messageBar_->setText(text);
    messageBar_->setProperty("isError", isError);
    messageBar_->setStyleSheet(isError
                                   ? QStringLiteral("background:#ba1a1a;color:white;padding:12px")
                                   : QStringLiteral("background:#1f5fa8;color:white;padding:12px"));
    messageBar_->show();
    QTimer::singleShot(kMessageMilliseconds, messageBar_, [bar = messageBar_, text] {
        if (bar->text() == text)
            bar->hide();
    });
}

} // namespace qorvin
