#include "core/message_channels.h"

namespace qorvin {

MessageChannels::MessageChannels(QObject *parent)
    : QObject(parent) {}

MessageChannels::~MessageChannels() = default;

void MessageChannels::setMethodCallHandler(const QString &channel, MethodHandler handler) {
    if (handler)
        methodHandlers_[channel] = std::move(handler);
    else
        methodHandlers_.erase(channel);
}

void MessageChannels::setStreamHandler(const QString &channel, StreamHandler *handler) {
    if (handler)
        streamHandlers_[channel] = handler;
    else
        streamHandlers_.erase(channel);
}

QVariant MessageChannels::invokeMethod(const QString &channel, const QString &method,
                                       const QVariant &arguments) {
    const auto found = methodHandlers_.find(channel);
    if (found == methodHandlers_.end())
        throw ChannelError(
            QStringLiteral("MissingPluginException"),
            QStringLiteral("No handler for method %1 on channel %2").arg(method, channel));
    // The handler gets its own copy, so nothing it keeps is shared with the caller.
    const QVariant copied = arguments;
    const MethodReply reply = found->second(method, copied);
    switch (reply.kind) {
    case MethodReply::Kind::success:
        return reply.value;
    case MethodReply::Kind::notImplemented:
        throw ChannelError(QStringLiteral("MissingPluginException"),
                           QStringLiteral("No implementation found for method %1 on channel %2")
                               .arg(method, channel));
    case MethodReply::Kind::error:
        break;
    }
    throw ChannelError(reply.code, reply.message);
}

bool MessageChannels::listen(const QString &channel, EventListener listener) {
    const auto found = streamHandlers_.find(channel);
    if (found == streamHandlers_.end())
        return false;
    auto shared = std::make_shared<EventListener>(std::move(listener));
    listeners_[channel] = shared;
    // The sink holds the listener weakly: after a cancel or a new listen, events sent through
    // an old sink go nowhere.
    std::weak_ptr<EventListener> weak = shared;
    found->second->onListen({}, [weak](const QVariant &event) {
        if (const auto alive = weak.lock())
            (*alive)(event);
    });
    return true;
}

void MessageChannels::cancel(const QString &channel) {
    listeners_.erase(channel);
    if (const auto found = streamHandlers_.find(channel); found != streamHandlers_.end())
        found->second->onCancel({});
}

} // namespace qorvin
