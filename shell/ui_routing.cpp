#include "ui_routing.h"

#include "core/native_channels.h"

#include <QVariantMap>

namespace qorvin::shell {

UiRouting::UiRouting(MessageChannels &channels)
    : channel_(&channels) {
    channel_->setStreamHandler(kUiRoutingChannel, this);
}

UiRouting::~UiRouting() {
    channel_->setStreamHandler(kUiRoutingChannel, nullptr);
}

void UiRouting::onListen(const QVariant &, EventSink sink) {
    eventSinc_ = std::move(sink);
}

void UiRouting::onCancel(const QVariant &) {
    eventSinc_.reset();
}

void UiRouting::sendExtractorHistory() {
    if (eventSinc_)
        (*eventSinc_)(QVariantMap{{QStringLiteral("route"), QStringLiteral("extractorHistory")}});
}

} // namespace qorvin::shell
