#include "device/recorder/recorder_transport.h"

#include "core/preference_store.h"
#include "device/recorder/mcumgr_recorder_commands.h"
#include "platform/recorder_port_override.h"

namespace qorvin {

namespace {

RecorderReply &replyOf(RecorderReply &reply) {
    return reply;
}
template <typename T> RecorderReply &replyOf(RecorderAnswer<T> &answer) {
    return answer.reply;
}

// The tool first; the native client once the tool cannot be run.
class AutomaticRecorderCommands : public RecorderCommands {
public:
    AutomaticRecorderCommands(QString executable, QStringList conn, NativeRecorderOptions native,
                              McumgrTimeLimits limits)
        : tool_(std::make_unique<McumgrRecorderCommands>(executable, conn, limits))
        , native_(std::make_unique<NativeRecorderCommands>(connectionPort(conn), native)) {}

    QString transportName() const override {
        return toolProblem_.isEmpty() ? tool_->transportName() : native_->transportName();
    }
    QCoro::Task<> prepare() override {
        if (toolProblem_.isEmpty())
            co_await tool_->prepare();
    }
    QCoro::Task<RecorderAnswer<double>> readVoltage() override {
        return route<RecorderAnswer<double>>([](RecorderCommands &c) { return c.readVoltage(); });
    }
    QCoro::Task<RecorderAnswer<QString>> readCpuID() override {
        return route<RecorderAnswer<QString>>([](RecorderCommands &c) { return c.readCpuID(); });
    }
    QCoro::Task<RecorderAnswer<RecorderImages>> listImages() override {
        return route<RecorderAnswer<RecorderImages>>(
            [](RecorderCommands &c) { return c.listImages(); });
    }
    QCoro::Task<RecorderReply> upload(QString imagePath, UploadProgress progress) override {
        return route<RecorderReply>(
            [imagePath, progress](RecorderCommands &c) { return c.upload(imagePath, progress); });
    }
    QCoro::Task<RecorderReply> testImage(QString hash) override {
        return route<RecorderReply>([hash](RecorderCommands &c) { return c.testImage(hash); });
    }
    QCoro::Task<RecorderReply> confirmImage(QString hash) override {
        return route<RecorderReply>([hash](RecorderCommands &c) { return c.confirmImage(hash); });
    }
    QCoro::Task<RecorderReply> reset() override {
        return route<RecorderReply>([](RecorderCommands &c) { return c.reset(); });
    }
    QCoro::Task<RecorderReply> echo(QString text) override {
        return route<RecorderReply>([text](RecorderCommands &c) { return c.echo(text); });
    }
    QCoro::Task<RecorderReply> setTimeNow() override {
        return route<RecorderReply>([](RecorderCommands &c) { return c.setTimeNow(); });
    }
    void abandon() override {
        tool_->abandon();
        native_->abandon();
    }

private:
    template <typename R, typename Call> QCoro::Task<R> route(Call call) {
        if (toolProblem_.isEmpty()) {
            R result = co_await call(*tool_);
            if (replyOf(result).status != RecorderReply::Status::unavailable)
                co_return result;
            toolProblem_ = replyOf(result).problem;
        }
        R result = co_await call(*native_);
        RecorderReply &reply = replyOf(result);
        if (!reply.problem.isEmpty())
            reply.problem = toolProblem_ + QStringLiteral("; ") + reply.problem;
        co_return result;
    }

    std::unique_ptr<RecorderCommands> tool_;
    std::unique_ptr<RecorderCommands> native_;
    QString toolProblem_;
};

} // namespace

std::optional<RecorderTransport> parseRecorderTransport(const QString &text) {
    if (text == u"auto")
        return RecorderTransport::automatic;
    if (text == u"mcumgr")
        return RecorderTransport::mcumgr;
    if (text == u"native")
        return RecorderTransport::native;
    return std::nullopt;
}

QString recorderTransportName(RecorderTransport transport) {
    switch (transport) {
    case RecorderTransport::mcumgr:
        return QStringLiteral("mcumgr");
    case RecorderTransport::native:
        return QStringLiteral("native");
    case RecorderTransport::automatic:
        break;
    }
    return QStringLiteral("auto");
}

RecorderTransport configuredRecorderTransport() {
    const std::optional<QString> chosen =
        PreferenceStore().getString(QString::fromLatin1(kRecorderTransportKey));
    if (chosen) {
        if (const std::optional<RecorderTransport> transport = parseRecorderTransport(*chosen))
            return *transport;
    }
    return recorderPortOverride() ? RecorderTransport::native : RecorderTransport::automatic;
}

QCoro::Task<std::unique_ptr<RecorderCommands>> makeRecorderCommands(RecorderCommandsOptions options,
                                                                    QStringList conn) {
    const RecorderTransport transport = options.transport.value_or(configuredRecorderTransport());
    if (transport == RecorderTransport::native)
        co_return std::make_unique<NativeRecorderCommands>(connectionPort(conn), options.native);
    const auto pathOf = options.mcumgrPath;
    const QString executable = co_await pathOf();
    if (transport == RecorderTransport::mcumgr)
        co_return std::make_unique<McumgrRecorderCommands>(executable, conn, options.timeLimits);
    co_return std::make_unique<AutomaticRecorderCommands>(executable, conn, options.native,
                                                          options.timeLimits);
}

} // namespace qorvin
