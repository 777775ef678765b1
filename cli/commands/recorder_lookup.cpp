#include "commands/recorder_lookup.h"

#include "cli_context.h"
#include "device/device_cubit.h"

#include <QCoroSignal>

namespace qorvin::cli {

QCoro::Task<std::optional<DeviceState>> lookForRecorder() {
    DeviceCubitOptions options;
    // One check, not a watch: a busy recorder gets one more chance, not a minute of them.
    options.nmpRetryLimit = 1;
    options.checkOnCreation = false;
    DeviceCubit cubit(options);
    bool ended = false;
    QObject::connect(&cubit, &DeviceCubit::checkEnded, &cubit, [&ended] { ended = true; });
    cubit.checkForDevice();
    if (!ended)
        co_await qCoro(&cubit, &DeviceCubit::checkEnded);
    cubit.close();

    if (cubit.state().isInitial()) {
        if (!cubit.mcumgrProblem().isEmpty())
            err() << cubit.mcumgrProblem() << Qt::endl;
        else
            err() << "the recorder did not answer (QORVIN_VERBOSE=1 shows what it said)"
                  << Qt::endl;
        co_return std::nullopt;
    }
    co_return cubit.state();
}

QCoro::Task<std::optional<QStringList>> connectedRecorder() {
    const std::optional<DeviceState> state = co_await lookForRecorder();
    if (!state)
        co_return std::nullopt;
    if (!state->connected()) {
        err() << "no recorder is connected" << Qt::endl;
        co_return std::nullopt;
    }
    co_return state->connected()->conn;
}

} // namespace qorvin::cli
