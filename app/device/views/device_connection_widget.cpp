#include "device/views/device_connection_widget.h"

#include "components/accessibility.h"
#include "components/async_button.h"
#include "components/language_change.h"
#include "components/literal_text.h"
#include "device/device_cubit.h"
#include "device/models/battery_icon.h"
#include "device/models/battery_model.h"
#include "l10n/s.h"
#include "material_icons.h"
#include "theme.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorvin {

namespace {

constexpr int kPictureWidth = 157;
constexpr int kPictureHeight = 120;
constexpr int kBatteryIconSize = 40;
const QColor kMuted{0x75, 0x75, 0x75};

QPixmap recorderPicture() {
    const qreal ratio = qGuiApp->devicePixelRatio();
    QPixmap picture = QPixmap(QStringLiteral(":/assets/images/QorvinDevice2.png"))
                          .scaled(QSize(kPictureWidth, kPictureHeight) * ratio, Qt::KeepAspectRatio,
                                  Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace

DeviceConnectionWidget::DeviceConnectionWidget(DeviceCubit &device, Registration registration,
                                               QWidget *parent)
    : QWidget(parent)
    , device_(device)
    , registration_(std::move(registration))
    , title_(new QLabel)
    , refresh_(new AsyncButton({QString(), QString(), AsyncButtonStyle::small, true, {}}))
    , usbIcon_(new QLabel)
    , status_(new QLabel)
    , register_(new AsyncButton({QString(), QString(), AsyncButtonStyle::small, true, {}}))
    , registered_(new QPushButton)
    , lookupError_(new QLabel)
    , battery_(new QWidget)
    , batteryIcon_(new QLabel)
    , batteryText_(new QLabel)
    , problem_(new QLabel) {
    setObjectName(QStringLiteral("DeviceConnectionWidget"));
    refresh_->setObjectName(QStringLiteral("Refresh"));
    status_->setObjectName(QStringLiteral("Status"));
    register_->setObjectName(QStringLiteral("Register"));
    registered_->setObjectName(QStringLiteral("DeviceRegistered"));
    lookupError_->setObjectName(QStringLiteral("LookupError"));
    battery_->setObjectName(QStringLiteral("BatteryLine"));
    batteryIcon_->setObjectName(QStringLiteral("BatteryIcon"));
    batteryText_->setObjectName(QStringLiteral("BatteryText"));
    problem_->setObjectName(QStringLiteral("RecorderProblem"));
    problem_->setWordWrap(true);
    problem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    problem_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::error)));
    title_->setFont(theme::font(20, QFont::Medium));

    // Busy until discovery has finished; the connection part of the check runs on.
    QPointer<DeviceCubit> cubit(&device_);
    refresh_->setOnPressed([cubit]() -> QCoro::Task<> {
        if (cubit)
            co_await cubit->checkForDevice();
    });

    auto *picture = new QLabel;
    picture->setObjectName(QStringLiteral("RecorderPicture"));
    picture->setPixmap(recorderPicture());
    picture->setFixedSize(kPictureWidth, kPictureHeight);
    accessibility::markDecorative(picture);
    accessibility::markDecorative(usbIcon_);

    lookupError_->setWordWrap(true);
    lookupError_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lookupError_->setTextFormat(Qt::PlainText);

    // Shown, not pressed: the recorder is known to the server.
    registered_->setFocusPolicy(Qt::TabFocus);
    registered_->setIcon(material_icons::icon(QStringLiteral("check_circle"), theme::primary, 18));
    registered_->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: "
                       "16px; padding: 6px 12px; }")
            .arg(theme::css(theme::primary), theme::css(theme::secondary)));

    auto *header = new QHBoxLayout;
    header->addWidget(title_);
    header->addStretch(1);
    header->addWidget(refresh_);

    auto *statusRow = new QHBoxLayout;
    statusRow->addStretch(1);
    statusRow->addWidget(usbIcon_);
    statusRow->addWidget(status_);

    auto *batteryRow = new QHBoxLayout(battery_);
    batteryRow->setContentsMargins(0, 0, 0, 0);
    batteryRow->addStretch(1);
    batteryRow->addWidget(batteryIcon_);
    batteryRow->addWidget(batteryText_);
    batteryText_->setFont(theme::font(24));

    auto *details = new QVBoxLayout;
    details->addLayout(statusRow);
    details->addWidget(register_, 0, Qt::AlignRight);
    details->addWidget(registered_, 0, Qt::AlignRight);
    details->addWidget(lookupError_);
    details->addWidget(battery_);
    details->addWidget(problem_);
    details->addStretch(1);

    auto *body = new QHBoxLayout;
    body->addWidget(picture, 0, Qt::AlignTop);
    body->addLayout(details, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(header);
    column->addLayout(body);
    column->addStretch(1);

    onLanguageChange(this, [this] {
        title_->setText(S().device());
        setButtonText(refresh_, S().deviceRefresh());
        refresh_->setAccessibleName(S().deviceRefresh());
        setButtonText(register_, S().deviceRegister());
        register_->setAccessibleName(S().deviceRegister());
        setButtonText(registered_, S().deviceRegistered());
        registered_->setAccessibleName(S().deviceRegistered());
        battery_->setToolTip(S().deviceBatteryTooltip());
        follow();
    });
    connect(&device_, &StateHolderBase::changed, this, &DeviceConnectionWidget::follow);
    connect(&device_, &DeviceCubit::recorderProblemChanged, this, &DeviceConnectionWidget::follow);
}

QString DeviceConnectionWidget::problemText(RecorderProblemKind kind) {
    switch (kind) {
    case RecorderProblemKind::denied:
        return S().deviceProblemDenied();
    case RecorderProblemKind::busy:
        return S().deviceProblemBusy();
    case RecorderProblemKind::silent:
        return S().deviceProblemSilent();
    case RecorderProblemKind::other:
        return S().deviceProblemOther();
    case RecorderProblemKind::operation:
        return S().deviceRecorderBusy();
    case RecorderProblemKind::none:
        break;
    }
    return QString();
}

QString DeviceConnectionWidget::problemDetailText(RecorderProblemKind kind) {
    switch (kind) {
    case RecorderProblemKind::denied:
        return S().deviceProblemDetailDenied();
    case RecorderProblemKind::busy:
        return S().deviceProblemDetailBusy();
    case RecorderProblemKind::silent:
        return S().deviceProblemDetailSilent();
    case RecorderProblemKind::other:
        return S().deviceProblemDetailOther();
    case RecorderProblemKind::operation:
    case RecorderProblemKind::none:
        break;
    }
    return QString();
}

void DeviceConnectionWidget::follow() {
    const device_state::Connected *connected = device_.state().connected();
    const QColor statusColour = connected ? theme::primary : kMuted;
    usbIcon_->setPixmap(material_icons::pixmap(QStringLiteral("usb"), statusColour, 20));
    status_->setText(connected ? S().deviceConnected() : S().deviceDisconnected());
    status_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(statusColour)));

    const bool lookupFailed =
        connected && connected->deviceData && connected->deviceData->lookupFailed;
    const bool lookedUp = connected && connected->deviceData && !lookupFailed;
    const bool known = lookedUp && connected->deviceData->device.has_value();
    lookupError_->setVisible(lookupFailed);
    lookupError_->setText(lookupFailed ? S().deviceLookupError(S().deviceRefresh()) : QString());
    const bool offerRegister =
        lookedUp && !known && registration_.mayRegister && bool(registration_.registerDevice);
    register_->setVisible(offerRegister);
    register_->setOnPressed(offerRegister ? registration_.registerDevice : AsyncButton::Action());
    registered_->setVisible(known);

    // Shown only while no recorder is connected. The tooltip says what stands in the way in the
    // interface language; the connection's own words stay with the device state (the command
    // line shows them).
    const RecorderProblemKind kind =
        connected ? RecorderProblemKind::none : device_.recorderProblemKind();
    const QString problem = problemText(kind);
    problem_->setText(problem);
    problem_->setToolTip(problemDetailText(kind));
    problem_->setVisible(!problem.isEmpty());

    battery_->setVisible(connected);
    if (!connected)
        return;
    const BatteryIcon icon = batteryIconFor(connected->voltage);
    const QString percentage = getBatteryPercentage(this, connected->voltage);
    batteryIcon_->setPixmap(material_icons::pixmap(
        icon.name, icon.isError ? theme::error : theme::tertiary, kBatteryIconSize));
    batteryIcon_->setProperty("iconName", icon.name);
    accessibility::nameIcon(batteryIcon_, percentage, S().deviceBatteryTooltip());
    batteryText_->setText(percentage);
}

} // namespace qorvin
