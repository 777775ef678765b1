#include "device/firmware/views/firmware_bloc_listener.h"

#include "components/circular_progress_indicator.h"
#include "device/device_cubit.h"
#include "device/firmware/firmware_cubit.h"
#include "device/firmware/firmware_error_type_text.h"
#include "device/views/page_messages.h"
#include "l10n/s.h"
#include "theme.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace qorvin {

namespace {

// The update cannot be stopped halfway, so its dialog cannot be dismissed (Escape included);
// it goes when the update ends.
class ProgressDialog : public QDialog {
public:
    using QDialog::QDialog;
    void reject() override {}
};

} // namespace

FirmwareBlocListener::FirmwareBlocListener(FirmwareCubit &firmware, DeviceCubit &device,
                                           QWidget *page)
    : QObject(page)
    , firmware_(firmware)
    , device_(device)
    , page_(page) {
    setObjectName(QStringLiteral("FirmwareBlocListener"));
    connect(&firmware_, &StateHolderBase::changed, this, &FirmwareBlocListener::react);
    connect(&firmware_, &FirmwareCubit::uploadProgress, this, &FirmwareBlocListener::showUpload);
    // The page shown again during an update: its progress shows again, where it has got to.
    if (firmware_.state().is<firmware_state::UpdateLoading>()) {
        openProgressDialog();
        showUpload(firmware_.uploadAcknowledged(), firmware_.uploadTotal());
    }
}

void FirmwareBlocListener::showUpload(qint64 acknowledged, qint64 total) {
    if (!dialog_ || total <= 0)
        return;
    auto *bar = dialog_->findChild<QProgressBar *>(QStringLiteral("UploadProgress"));
    if (!bar)
        return;
    // Per mille, so images of any size fit the bar's int range.
    bar->setValue(static_cast<int>(acknowledged * 1000 / total));
    bar->setVisible(true);
}

FirmwareBlocListener::~FirmwareBlocListener() {
    // The dialog belongs to the window, which outlives the page (a sign-out while the recorder
    // restarts): left open it would keep the whole window modal for ever.
    closeProgressDialog();
}

void FirmwareBlocListener::react() {
    using namespace firmware_state;
    const FirmwareState &state = firmware_.state();
    if (state.is<UpdateLoading>()) {
        openProgressDialog();
    } else if (state.is<UpdateSuccess>()) {
        closeProgressDialog();
        device_.checkForDevice();
        showPageMessage(S().deviceFirmwareSuccess(), false);
    } else if (const auto *failed = state.as<UpdateError>()) {
        closeProgressDialog();
        device_.checkForDevice();
        showPageMessage(firmwareErrorTypeText(failed->message), true);
    } else if (state.is<RollbackSuccess>()) {
        device_.checkForDevice();
        showPageMessage(S().deviceFirmwareRollbackSuccess(), false);
    } else if (const auto *failed = state.as<RollbackError>()) {
        device_.checkForDevice();
        showPageMessage(firmwareErrorTypeText(failed->message), true);
    }
}

void FirmwareBlocListener::openProgressDialog() {
    // One dialog per update: the update publishes one loading state only.
    if (dialog_)
        return;
    auto *dialog = new ProgressDialog(rootWindow(page_));
    dialog->setObjectName(QStringLiteral("dialog"));
    dialog->setModal(true);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const QString title = S().firmwareUpdateMessageLoading();
    dialog->setWindowTitle(title);
    dialog->setAccessibleName(title);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    auto *heading = new QLabel(title, dialog);
    heading->setObjectName(QStringLiteral("ProgressTitle"));
    heading->setFont(theme::font(20));
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    auto *indicator = new CircularProgressIndicator(40, 4, theme::primary, dialog);
    indicator->setAccessibleName(title);
    layout->addWidget(indicator, 0, Qt::AlignHCenter);
    // How much of the image the recorder has taken, where the way to it tells.
    auto *upload = new QProgressBar(dialog);
    upload->setObjectName(QStringLiteral("UploadProgress"));
    upload->setRange(0, 1000);
    upload->setAccessibleName(title);
    upload->setVisible(false);
    layout->addWidget(upload);
    dialog_ = dialog;
    dialog->open();
}

void FirmwareBlocListener::closeProgressDialog() {
    // A reset or clock failure arrives without a dialog before it: there is nothing to close.
    if (!dialog_)
        return;
    dialog_->done(QDialog::Accepted);
    dialog_->deleteLater();
    dialog_ = nullptr;
}

} // namespace qorvin
