#include "device/several/recorder_reading.h"

#include "core/signal_wait.h"
#include "device/device_cubit.h"
#include "platform/recorder_port_override.h"

#include <QCoroTimer>

#include <memory>
#include <vector>

namespace qorvin {

QCoro::Task<RecorderReading> readRecorder(QString port, RecorderLocking lock,
                                          RecorderAccess access) {
    DeviceCubitOptions options;
    options.port = std::make_shared<OverriddenRecorderPort>(port);
    options.lock = std::move(lock);
    options.transport = access.transport;
    options.mcumgrPath = access.mcumgrPath;
    options.native = access.native;
    options.timeLimits = access.timeLimits;
    // One reading, not a watch: a busy recorder gets one more chance.
    options.nmpRetryLimit = 1;
    options.checkOnCreation = false;
    options.checkWaitsItsTurn = true;
    DeviceCubit cubit(options);
    {
        // Made before the check starts, so a check that ends at once is seen too.
        SignalWait checkEnded(&cubit, &DeviceCubit::checkEnded);
        cubit.checkForDevice();
        co_await checkEnded;
    }
    // The check tells its end while it unwinds; it is let finish before its holder goes.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    cubit.close();
    co_return RecorderReading{port, cubit.state(), cubit.recorderProblem(),
                              cubit.recorderProblemKind()};
}

QCoro::Task<QList<RecorderReading>> readRecorders(QStringList ports, RecorderAccess access) {
    // Each reading starts at once and runs on while the next is started.
    std::vector<QCoro::Task<RecorderReading>> running;
    running.reserve(static_cast<std::size_t>(ports.size()));
    for (const QString &port : ports)
        running.push_back(readRecorder(port, lockEachOperation(), access));
    QList<RecorderReading> readings;
    for (QCoro::Task<RecorderReading> &reading : running)
        readings << co_await reading;
    co_return readings;
}

} // namespace qorvin
