#include "commands/recorder_lookup.h"

#include "cli_context.h"
#include "device/device_cubit.h"
#include "utils/terminal_text.h"

#include <QCoroSignal>

namespace qorvin::cli {

QCoro::Task<std::unique_ptr<DeviceCubit>>
lookForRecorder(RecorderLocking lock, std::optional<RecorderTransport> transport) {
    DeviceCubitOptions options;
    options.lock = std::move(lock);
    options.transport = transport;
    // One check, not a watch: a busy recorder gets one more chance, not a minute of them.
    options.nmpRetryLimit = 1;
    options.checkOnCreation = false;
    auto cubit = std::make_unique<DeviceCubit>(options);
    bool ended = false;
    QObject::connect(cubit.get(), &DeviceCubit::checkEnded, cubit.get(),
                     [&ended] { ended = true; });
    cubit->checkForDevice();
    if (!ended)
        co_await qCoro(cubit.get(), &DeviceCubit::checkEnded);

    if (cubit->state().isInitial()) {
        if (!cubit->recorderProblem().isEmpty())
            err() << escapeMessage(cubit->recorderProblem()) << Qt::endl;
        else
            err() << "the recorder did not answer (QORVIN_VERBOSE=1 shows what it said)"
                  << Qt::endl;
        co_return std::unique_ptr<DeviceCubit>();
    }
    co_return cubit;
}

QCoro::Task<std::optional<QStringList>>
connectedRecorder(RecorderLocking lock, std::optional<RecorderTransport> transport) {
    const std::unique_ptr<DeviceCubit> cubit = co_await lookForRecorder(std::move(lock), transport);
    if (!cubit)
        co_return std::nullopt;
    cubit->close();
    const device_state::Connected *connected = cubit->state().connected();
    if (!connected) {
        err() << "no recorder is connected" << Qt::endl;
        co_return std::nullopt;
    }
    const QStringList conn = connected->conn;
    co_return conn;
}

QCommandLineOption transportOption() {
    return QCommandLineOption(
        QStringLiteral("transport"),
        QStringLiteral("How to reach the recorder: mcumgr (the tool) or native (the built-in "
                       "client). Default: the tool if it can run, else native."),
        QStringLiteral("mcumgr|native"));
}

std::variant<std::optional<RecorderTransport>, QString>
chosenTransport(const QCommandLineParser &parser, const QCommandLineOption &option) {
    if (!parser.isSet(option))
        return std::optional<RecorderTransport>();
    const QString text = parser.value(option);
    const std::optional<RecorderTransport> transport = parseRecorderTransport(text);
    if (!transport)
        return QStringLiteral("unknown transport: %1 (mcumgr or native)").arg(text);
    return transport;
}

} // namespace qorvin::cli
