#include "device/views/device_home.h"

#include "components/app_scaffold.h"
#include "components/card_component.h"
#include "components/language_change.h"
#include "device/device_cubit.h"
#include "device/firmware/views/device_management_widget.h"
#include "device/firmware/views/firmware_bloc_listener.h"
#include "device/firmware/views/firmware_update_widget.h"
#include "device/several/views/recorder_list_widget.h"
#include "l10n/s.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qorvin {

DeviceHome::DeviceHome(DeviceCubit &device, FirmwareCubit &firmware,
                       DeviceConnectionWidget::Registration registration, QWidget *parent)
    : QWidget(parent)
    , connection_(new DeviceConnectionWidget(device, std::move(registration)))
    , management_(new DeviceManagementWidget(device, firmware))
    , firmware_(new FirmwareUpdateWidget(device, firmware))
    , listener_(new FirmwareBlocListener(firmware, device, this))
    , list_(nullptr)
    , listCard_(nullptr) {
    RecorderListWidget::Options listOptions;
    listOptions.port = device.port();
    listOptions.several.access.transport = device.transport();
    listOptions.registrar =
        registration.mayRegister ? registration.registerEach : RegisterRecorder();
    list_ = new RecorderListWidget(std::move(listOptions));
    setObjectName(QStringLiteral("DeviceHome"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    listCard_ = new CardComponent(list_);
    listCard_->setVisible(false);
    column->addWidget(listCard_);
    connect(list_, &RecorderListWidget::recordersChanged, listCard_,
            [card = listCard_](int count) { card->setVisible(count > 1); });
    // Each finished check of the first recorder (start-up, attach, detach, Refresh) looks for
    // the others too, once that check has let go of its port.
    connect(&device, &DeviceCubit::checkEnded, list_, [list = list_] { list->refresh(); });
    list_->refresh();
    auto *cards = new QHBoxLayout;
    cards->setSpacing(16);
    // Equal width; a row's cards share its height.
    cards->addWidget(new CardComponent(connection_), 1);
    cards->addWidget(new CardComponent(management_), 1);
    column->addLayout(cards);
    column->addWidget(new CardComponent(firmware_));
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("DeviceHomeScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page scrolls to whichever control has the focus; the area itself is no Tab stop
    // (it would be one without a name).
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(body);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scaffold = new AppScaffold(S().deviceHomeTitle(), scroll);
    layout->addWidget(scaffold);
    onLanguageChange(scaffold, [scaffold] { scaffold->setTitle(S().deviceHomeTitle()); });
}

} // namespace qorvin
