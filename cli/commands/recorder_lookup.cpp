#include "commands/recorder_lookup.h"

#include "cli_context.h"
#include "device/device_cubit.h"
#include "utils/terminal_text.h"

#include <QCoroSignal>

namespace qorvin::cli {

QCoro::Task<std::unique_ptr<DeviceCubit>> lookForRecorder(RecorderLocking lock) {
    DeviceCubitOptions options;
    options.lock = std::move(lock);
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
        if (!cubit->mcumgrProblem().isEmpty())
            err() << escapeMessage(cubit->mcumgrProblem()) << Qt::endl;
        else
            err() << "the recorder did not answer (QORVIN_VERBOSE=1 shows what it said)"
                  << Qt::endl;
        co_return std::unique_ptr<DeviceCubit>();
    }
    co_return cubit;
}

QCoro::Task<std::optional<QStringList>> connectedRecorder(RecorderLocking lock) {
    const std::unique_ptr<DeviceCubit> cubit = co_await lookForRecorder(std::move(lock));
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

} // namespace qorvin::cli
