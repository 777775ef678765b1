#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <stdexcept>

namespace qorvin {

// How a method call on a channel went: a value, an error with a code, or "not implemented".
struct MethodReply {
    enum class Kind { success, error, notImplemented };
    Kind kind = Kind::success;
    QVariant value;
    QString code;
    QString message;

    static MethodReply success(QVariant value = {}) {
        return {Kind::success, std::move(value), {}, {}};
    }
    static MethodReply error(QString code, QString message) {
        return {Kind::error, {}, std::move(code), std::move(message)};
    }
    static MethodReply notImplemented() { return {Kind::notImplemented, {}, {}, {}}; }
};

// A method call that did not succeed: the handler answered with an error or "not implemented",
// or nobody serves the channel.
class ChannelError : public std::runtime_error {
public:
    ChannelError(QString code, const QString &message)
        : std::runtime_error(message.toStdString())
        , code_(std::move(code)) {}
    QString code() const { return code_; }

private:
    QString code_;
};

// The shell's side of an event channel: told when the application starts and stops listening.
// `send` delivers one event to the current listener.
class StreamHandler {
public:
    using EventSink = std::function<void(const QVariant &event)>;
    virtual ~StreamHandler() = default;
    virtual void onListen(const QVariant &arguments, EventSink sink) = 0;
    virtual void onCancel(const QVariant &arguments) = 0;
};

// The message connection between the shell and the application: named method channels and
// event channels that carry copied QVariant values only, on the UI thread. Neither side holds
// the other's objects; each only knows channel names.
class MessageChannels : public QObject {
    Q_OBJECT
public:
    using MethodHandler =
        std::function<MethodReply(const QString &method, const QVariant &arguments)>;
    using EventListener = std::function<void(const QVariant &event)>;

    explicit MessageChannels(QObject *parent = nullptr);
    ~MessageChannels() override;

    // Shell side. A later handler for the same channel replaces the earlier one; an empty one
    // removes it.
    void setMethodCallHandler(const QString &channel, MethodHandler handler);
    void setStreamHandler(const QString &channel, StreamHandler *handler);

    // Application side. The reply comes before this returns; a failed call throws ChannelError.
    QVariant invokeMethod(const QString &channel, const QString &method,
                          const QVariant &arguments = {});
    // Starts listening on an event channel, replacing this side's earlier listener on it.
    // Returns false when nobody serves the channel.
    bool listen(const QString &channel, EventListener listener);
    void cancel(const QString &channel);

private:
    std::map<QString, MethodHandler> methodHandlers_;
    std::map<QString, StreamHandler *> streamHandlers_;
    std::map<QString, std::shared_ptr<EventListener>> listeners_;
};

} // namespace qorvin
