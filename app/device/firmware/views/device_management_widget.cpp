#include "device/firmware/views/device_management_widget.h"

#include "components/accessibility.h"
#include "components/async_button.h"
#include "components/confirmation_dialog.h"
#include "components/language_change.h"
#include "components/literal_text.h"
#include "device/device_cubit.h"
#include "device/firmware/firmware_cubit.h"
#include "device/views/page_messages.h"
#include "l10n/s.h"
#include "theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoroTimer>

namespace qorvin {

namespace {

// How long a button stays busy after its command was started: the command's result arrives
// later as a message, this only keeps a second tap from following too quickly.
constexpr auto kBusyAfterStart = std::chrono::seconds(2);

QCoro::Task<> pause(std::chrono::milliseconds duration) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

QWidget *resetContent() {
    auto *text = new QLabel(S().deviceManageResetSubtitle());
    text->setWordWrap(true);
    return text;
}

// The question and the computer's local time, taken once, when the dialog is built.
QWidget *clockContent() {
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto *question = new QLabel(S().deviceManageTimeDialogSubtitle());
    question->setWordWrap(true);
    column->addWidget(question);
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("CurrentTimeBox"));
    box->setStyleSheet(QStringLiteral("#CurrentTimeBox { background: %1; border-radius: 8px; }")
                           .arg(theme::css(theme::secondary)));
    auto *row = new QHBoxLayout(box);
    row->addWidget(new QLabel(S().deviceManageTimeDialogCurrentTime()));
    row->addStretch(1);
    auto *time = new QLabel(QTime::currentTime().toString(QStringLiteral("H:mm")));
    time->setObjectName(QStringLiteral("CurrentTime"));
    row->addWidget(time);
    column->addWidget(box);
    return content;
}

} // namespace

DeviceManagementWidget::DeviceManagementWidget(DeviceCubit &device, FirmwareCubit &firmware,
                                               QWidget *parent)
    : QWidget(parent)
    , device_(device)
    , firmware_(firmware)
    , title_(new QLabel(this))
    , reset_(new AsyncButton(
          {QString(), QStringLiteral("replay"), AsyncButtonStyle::normal, false, {}}, this))
    , clock_(new AsyncButton({QString(), QString(), AsyncButtonStyle::normal, false, {}}, this)) {
    setObjectName(QStringLiteral("DeviceManagementWidget"));
    reset_->setObjectName(QStringLiteral("ResetDevice"));
    clock_->setObjectName(QStringLiteral("SyncClock"));
    title_->setFont(theme::font(20, QFont::Medium));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(title_);
    column->addSpacing(8);
    column->addWidget(reset_);
    column->addWidget(clock_);
    column->addStretch(1);
    onLanguageChange(this, [this] {
        follow();
        title_->setText(S().deviceManageTitle());
        setButtonText(reset_, S().deviceManageResetTitle());
        reset_->setAccessibleName(S().deviceManageResetTitle());
        setButtonText(clock_, S().deviceManageTimeButton());
        clock_->setAccessibleName(S().deviceManageTimeButton());
    });
    connect(&device_, &StateHolderBase::changed, this, &DeviceManagementWidget::follow);
    connect(&firmware_, &StateHolderBase::changed, this, &DeviceManagementWidget::follow);
    follow();
}

void DeviceManagementWidget::follow() {
    const device_state::Connected *connected = device_.state().connected();
    // A reset or a new clock in the middle of an update or rollback would break it.
    const bool running = firmware_.isRunning();
    if (!connected || running) {
        const QString reason =
            running ? S().firmwareUpdateMessageLoading() : S().deviceFirmwareDropDisconnect();
        reset_->setOnPressed({});
        clock_->setOnPressed({});
        accessibility::explainDisabled(reset_, reason);
        accessibility::explainDisabled(clock_, reason);
        return;
    }
    accessibility::explainDisabled(reset_, QString());
    accessibility::explainDisabled(clock_, QString());
    const QStringList conn = connected->conn;
    QPointer<DeviceManagementWidget> self(this);
    FirmwareCubit *firmware = &firmware_;
    reset_->setOnPressed([self, firmware, conn]() -> QCoro::Task<> {
        if (!self)
            co_return;
        const std::optional<bool> confirmed = co_await ConfirmationDialog::show(
            rootWindow(self), S().deviceManageResetTitle(), resetContent(),
            S().deviceManageResetConfirm(), S().deviceManageResetCancel());
        if (!confirmed || !self)
            co_return;
        firmware->reset(conn);
        co_await pause(kBusyAfterStart);
    });
    clock_->setOnPressed([self, firmware, conn]() -> QCoro::Task<> {
        if (!self)
            co_return;
        const std::optional<bool> confirmed = co_await ConfirmationDialog::show(
            rootWindow(self), S().deviceManageTimeDialogTitle(), clockContent(),
            S().deviceManageTimeDialogConfirm(), S().deviceManageTimeDialogCancel());
        if (!confirmed || !self)
            co_return;
        firmware->setTime(conn);
        co_await pause(kBusyAfterStart);
    });
}

} // namespace qorvin
