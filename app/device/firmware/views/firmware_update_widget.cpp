#include "device/firmware/views/firmware_update_widget.h"

#include "components/accessibility.h"
#include "components/async_button.h"
#include "components/card_component.h"
#include "components/confirmation_dialog.h"
#include "components/language_change.h"
#include "components/literal_text.h"
#include "components/row_widget.h"
#include "config/env.h"
#include "device/device_cubit.h"
#include "device/firmware/firmware_cubit.h"
#include "device/firmware/firmware_file.h"
#include "device/firmware/firmware_image_check.h"
#include "device/firmware/views/firmware_drop_area.h"
#include "device/views/page_messages.h"
#include "l10n/s.h"
#include "material_icons.h"
#include "theme.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorvin {

namespace {

// Long enough to read before the progress dialog covers the page.
constexpr std::chrono::seconds kUpdateWarningShownFor{3};

// No icon of its own: the label starts the row.
QWidget *noIcon() {
    auto *spacer = new QWidget;
    spacer->setFixedWidth(0);
    accessibility::markDecorative(spacer);
    return spacer;
}

QLabel *valueLabel(const char *name) {
    auto *label = new QLabel;
    label->setObjectName(QLatin1String(name));
    return label;
}

void logDroppedFiles(const QList<QUrl> &files) {
    qDebug().noquote() << "onDragDone:";
    const QMimeDatabase types;
    for (const QUrl &url : files) {
        const QString path = url.toLocalFile();
        const QFileInfo file(path);
        qDebug().noquote() << QStringLiteral("  %1 %2  %3  %4  %5")
                                  .arg(path, file.fileName(),
                                       file.lastModified().toString(Qt::ISODateWithMs))
                                  .arg(file.size())
                                  .arg(types.mimeTypeForFile(file).name());
    }
}

} // namespace

FirmwareUpdateWidget::FirmwareUpdateWidget(DeviceCubit &device, FirmwareCubit &firmware,
                                           QWidget *parent)
    : QWidget(parent)
    , device_(device)
    , firmware_(firmware)
    , title_(new QLabel)
    , cpuLabel_(new QLabel)
    , cpuID_(valueLabel("CpuID"))
    , currentLabel_(new QLabel)
    , currentVersion_(valueLabel("CurrentVersion"))
    , previousLabel_(new QLabel)
    , previousVersion_(valueLabel("PreviousVersion"))
    , rollbackLabel_(new QLabel)
    , rollback_(new AsyncButton({QString(), QString(), AsyncButtonStyle::normal, true, {}}))
    , websiteLabel_(new QLabel)
    , website_(new QPushButton)
    , dropArea_(new FirmwareDropArea) {
    setObjectName(QStringLiteral("FirmwareUpdateWidget"));
    rollback_->setObjectName(QStringLiteral("Rollback"));
    website_->setObjectName(QStringLiteral("GoToWebsite"));
    website_->setFlat(true);
    website_->setCursor(Qt::PointingHandCursor);
    // The open-in-new-window icon follows the text.
    website_->setLayoutDirection(Qt::RightToLeft);
    website_->setIcon(material_icons::icon(QStringLiteral("open_in_new"), theme::primary, 18));
    website_->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; }").arg(theme::css(theme::primary)));
    connect(website_, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(Env::firmwareReleasesUrl())); });
    title_->setFont(theme::font(20, QFont::Medium));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(title_);
    column->addWidget(new RowWidget(noIcon(), cpuLabel_, cpuID_));
    column->addWidget(new RowWidget(noIcon(), currentLabel_, currentVersion_));
    column->addWidget(new RowWidget(noIcon(), previousLabel_, previousVersion_));
    column->addWidget(new RowWidget(noIcon(), rollbackLabel_, rollback_));
    column->addWidget(new RowWidget(noIcon(), websiteLabel_, website_));
    column->addSpacing(8);
    column->addWidget(dropArea_);
    dropArea_->setOnDrop([this](const QList<QUrl> &files) { onDragDone(files); });

    onLanguageChange(this, [this] {
        title_->setText(S().deviceFirmwareTitle());
        // A value reads as itself; what it is comes as its description (a name would hide it).
        cpuLabel_->setText(S().deviceCpuID());
        cpuID_->setAccessibleDescription(S().deviceCpuID());
        currentLabel_->setText(S().deviceCurrentVersion());
        currentVersion_->setAccessibleDescription(S().deviceCurrentVersion());
        previousLabel_->setText(S().devicePreviousVersion());
        previousVersion_->setAccessibleDescription(S().devicePreviousVersion());
        rollbackLabel_->setText(S().deviceFirmwareRollback());
        setButtonText(rollback_, S().deviceFirmwareRollbackButton());
        rollback_->setAccessibleName(S().deviceFirmwareRollbackButton());
        websiteLabel_->setText(S().deviceAvailableFirmwares());
        setButtonText(website_, S().deviceAvailableFirmwaresTitle());
        website_->setAccessibleName(S().deviceAvailableFirmwaresTitle().trimmed());
        website_->setAccessibleDescription(S().deviceAvailableFirmwares());
        follow();
    });
    connect(&device_, &StateHolderBase::changed, this, &FirmwareUpdateWidget::follow);
    connect(&firmware_, &StateHolderBase::changed, this, &FirmwareUpdateWidget::follow);
}

void FirmwareUpdateWidget::follow() {
    const device_state::Connected *connected = device_.state().connected();
    cpuID_->setText(connected ? connected->cpuID : QString());
    currentVersion_->setText(connected ? connected->currentVersion : QString());
    previousVersion_->setText(connected ? connected->previousVersion : QString());
    // Nothing more goes to the recorder until the update or rollback under way has ended, also
    // when this page was left and shown again meanwhile.
    const bool running = firmware_.isRunning();
    dropArea_->setEnabled(!running);
    if (running && !rollback_->isBusy()) {
        rollback_->setOnPressed({});
        accessibility::explainDisabled(rollback_, S().firmwareUpdateMessageLoading());
        return;
    }
    if (!connected || connected->previousVersion.isEmpty()) {
        rollback_->setOnPressed({});
        accessibility::explainDisabled(rollback_,
                                       connected ? QString() : S().deviceFirmwareDropDisconnect());
        return;
    }
    accessibility::explainDisabled(rollback_, QString());
    FirmwareCubit *firmware = &firmware_;
    const QStringList conn = connected->conn;
    const QString previousVersion = connected->previousVersion;
    QPointer<FirmwareUpdateWidget> self(this);
    // Going back replaces the firmware the recorder runs: asked first, like a reset.
    rollback_->setOnPressed([self, firmware, conn, previousVersion]() -> QCoro::Task<> {
        if (!self)
            co_return;
        auto *question = new QLabel(
            S().deviceFirmwareRollbackSubtitle().replace(QStringLiteral("{}"), previousVersion));
        question->setWordWrap(true);
        const std::optional<bool> confirmed = co_await ConfirmationDialog::show(
            rootWindow(self), S().deviceFirmwareRollbackTitle(), question,
            S().deviceFirmwareRollbackConfirm(), S().deviceFirmwareRollbackCancel());
        if (!confirmed || !self)
            co_return;
        co_await firmware->startFirmwareRollback(conn);
    });
}

void FirmwareUpdateWidget::onDragDone(const QList<QUrl> &files) {
    const device_state::Connected *connected = device_.state().connected();
    if (!connected) {
        showPageMessage(S().deviceFirmwareDropDisconnect(), true);
        return;
    }
    if (files.isEmpty())
        return;
    for (const QUrl &file : files) {
        if (!hasFirmwareExtension(file.toLocalFile())) {
            showPageMessage(S().deviceFirmwareDropFormatError(), true);
            return;
        }
    }
    logDroppedFiles(files);
    if (!isVisible())
        return;
    if (files.size() != 1) {
        showPageMessage(S().deviceFirmwareDropErrorCount(), true);
        return;
    }
    // Nothing but a firmware image goes to the recorder.
    const QString path = files.first().toLocalFile();
    const FirmwareImageProblem problem = checkFirmwareImage(path);
    if (problem != FirmwareImageProblem::none) {
        showPageMessage(firmwareImageProblemText(problem), true);
        return;
    }
    const QStringList conn = connected->conn;
    showPageMessage(S().firmwareUpdateWarning(), false, kUpdateWarningShownFor);
    firmware_.startFirmwareUpdate(path, conn);
}

} // namespace qorvin
