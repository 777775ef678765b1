#pragma once

#include "core/message_channels.h"

#include <optional>

namespace qorvin::shell {

// Serves the "ui_routing" event channel: one listener at most; events sent while nobody
// listens are dropped, not queued.
class UiRouting : public StreamHandler {
public:
    explicit UiRouting(MessageChannels &channels);
    ~UiRouting() override;

    void onListen(const QVariant &arguments, EventSink sink) override;
    void onCancel(const QVariant &arguments) override;

    bool hasListener() const { return eventSinc_.has_value(); }
    // Sends {route: "extractorHistory"} to the listener, if there is one.
    void sendExtractorHistory();

private:
    MessageChannels *channel_;
    std::optional<EventSink> eventSinc_;
};

} // namespace qorvin::shell
