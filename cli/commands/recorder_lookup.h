#pragma once

#include "device/recorder/recorder_transport.h"
#include "device/util/recorder_lock.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoroTask>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

namespace qorvin {
class DeviceCubit;
}

namespace qorvin::cli {

// Looks for the recorder once, as the app's Refresh does. Returns the holder, its check ended
// (connected or disconnected) and still open for what comes next (a registration publishes
// through it), or nothing after an error event saying why the recorder could not be read
// (another operation having it among the reasons); `failureCode` then gets the exit status
// (recorder busy, or no recorder reachable). The check takes the recorder through `lock` and
// reaches it by `transport` (absent: the configured choice).
QCoro::Task<std::unique_ptr<DeviceCubit>>
lookForRecorder(RecorderLocking lock = lockEachOperation(),
                std::optional<RecorderTransport> transport = std::nullopt,
                int *failureCode = nullptr);

// Looks for the recorder once and returns its connection arguments, or nothing after an error
// event saying why there are none (`failureCode` as above). A command that goes on to an
// operation passes a lock that keeps the recorder from the check on (keepFirstLock), so nobody
// comes between.
QCoro::Task<std::optional<QStringList>>
connectedRecorder(RecorderLocking lock, std::optional<RecorderTransport> transport = std::nullopt,
                  int *failureCode = nullptr);

// The --transport option of the recorder commands.
QCommandLineOption transportOption();
// Its value: absent when not given (the configured choice), or an error text when it is not
// "mcumgr", "native" or "auto".
std::variant<std::optional<RecorderTransport>, QString>
chosenTransport(const QCommandLineParser &parser, const QCommandLineOption &option);

} // namespace qorvin::cli
