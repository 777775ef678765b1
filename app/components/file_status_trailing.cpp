#include "components/file_status_trailing.h"

#include "components/circular_progress_indicator.h"
#include "components/language_change.h"
#include "components/tooltip_popup.h"
#include "l10n/s.h"
#include "material_icons.h"
#include "theme.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>

namespace qorvin {

namespace {

constexpr int kIconSize = 18;

QString outlinedStyle() {
    return QStringLiteral(
               "QPushButton { background: white; color: %1; border: 1px solid %2;"
               " border-radius: 16px; padding: 6px 12px; font-size: 13px; font-weight: 500; }"
               "QPushButton:hover { background: %3; }"
               "QPushButton:focus { border: 2px solid %1; }"
               "QPushButton:disabled { color: %4; }")
        .arg(theme::css(theme::primary), theme::css(theme::outline), theme::css(theme::secondary),
             theme::css(theme::onSurface));
}

QString filledStyle(const QColor &fill) {
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                          " border-radius: 16px; padding: 7px 14px; font-size: 13px;"
                          " font-weight: 500; }"
                          "QPushButton:focus { border: 2px solid %3; }")
        .arg(theme::css(fill), theme::css(theme::onPrimary), theme::css(theme::onSurface));
}

// An outlined button whose label follows the interface language. Its accessible name adds the
// export's name: every row has the same buttons, and a screen reader lists them out of their
// rows.
QPushButton *makeButton(QWidget *parent, const QString &exportName, std::function<QString()> text,
                        const QString &icon, const QColor &iconColour) {
    auto *button = new QPushButton(parent);
    button->setStyleSheet(outlinedStyle());
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    if (!icon.isEmpty()) {
        button->setIcon(material_icons::icon(icon, iconColour, kIconSize));
        button->setIconSize(QSize(kIconSize, kIconSize));
    }
    onLanguageChange(button, [button, exportName, text = std::move(text)] {
        button->setText(text());
        button->setAccessibleName(S().historyRowAction(text(), exportName));
    });
    return button;
}

// A click runs `action`, when the history gave one.
void runOnClick(QPushButton *button, std::function<void()> action) {
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
        if (action)
            action();
    });
}

} // namespace

FileStatusWidget::FileStatusWidget(DirectoryData data, Actions actions, QWidget *parent)
    : QWidget(parent)
    , data_(std::move(data)) {
    const QString exportName = QFileInfo(data_.path).fileName();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    switch (data_.state) {
    case ProcessingState::processingLmrFile: {
        progress_ = makeButton(this, exportName,
                               [] { return S().historyFileDescriptorProcessing(); }, {}, {});
        // The spinner sits where an icon would.
        auto *spinner = new CircularProgressIndicator(14, 2, theme::primary, progress_);
        spinner->move(10, 9);
        progress_->setStyleSheet(outlinedStyle() +
                                 QStringLiteral("QPushButton { padding-left: 30px; }"));
        progress_->setEnabled(false);
        row->addWidget(progress_);
        break;
    }
    case ProcessingState::processingAnalysis:
        progress_ = makeButton(
            this, exportName, [] { return S().historyFileDescriptorProcessingAnalysis(); },
            QStringLiteral("hourglass_empty"), theme::primary);
        progress_->setEnabled(false);
        row->addWidget(progress_);
        break;
    case ProcessingState::generatingReport:
        progress_ = makeButton(
            this, exportName, [] { return S().historyFileDescriptorReport(); },
            QStringLiteral("build"), theme::onSecondary);
        progress_->setEnabled(false);
        row->addWidget(progress_);
        break;
    case ProcessingState::allDone:
        complete_ = makeButton(this, exportName, [] { return S().historyFileDescriptorComplete(); },
                               {}, {});
        complete_->setStyleSheet(filledStyle(theme::tertiary));
        runOnClick(complete_, actions.openDownload);
        row->addWidget(complete_);
        break;
    case ProcessingState::error:
        retry_ = makeButton(
            this, exportName, [] { return S().historyFileDescriptorRetry(); },
            QStringLiteral("replay"), theme::primary);
        runOnClick(retry_, actions.retry);
        row->addWidget(retry_);
        if (data_.errorLog) {
            viewLogs_ = makeButton(
                this, exportName, [] { return S().historyFileErrorViewLogs(); },
                QStringLiteral("warning"), theme::error);
            logController_ = new TooltipController(this);
            auto *popup =
                new TooltipPopup(S().historyFileErrorLog(), *data_.errorLog, logController_, this);
            connect(viewLogs_, &QPushButton::clicked, logController_, &TooltipController::show);
            row->addWidget(viewLogs_);
            row->addWidget(popup);
        }
        break;
    }

    // While the recordings are still being brought in there is no manifest to check against.
    if (data_.state != ProcessingState::processingLmrFile) {
        verify_ = makeButton(
            this, exportName, [] { return S().historyVerify(); }, QStringLiteral("verified_user"),
            theme::primary);
        runOnClick(verify_, actions.verify);
        row->addWidget(verify_);
    }

    remove_ = makeButton(
        this, exportName, [] { return S().historyFileDescriptorRemove(); }, QStringLiteral("close"),
        theme::primary);
    runOnClick(remove_, actions.remove);
    row->addWidget(remove_);
}

} // namespace qorvin
