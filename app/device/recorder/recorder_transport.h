#pragma once

#include "device/recorder/native_recorder_commands.h"
#include "device/recorder/recorder_commands.h"
#include "device/util/mcumgr_command.h"

#include <QCoroTask>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace qorvin {

// Which way commands reach the recorder: the `mcumgr` tool while it can run and our own SMP
// client otherwise (automatic), or one of them only.
enum class RecorderTransport { automatic, mcumgr, native };

// The preference that chooses it ("mcumgr" or "native"; absent: automatic).
inline constexpr auto kRecorderTransportKey = "recorder_transport";

// "auto", "mcumgr" or "native"; absent for anything else.
std::optional<RecorderTransport> parseRecorderTransport(const QString &text);
QString recorderTransportName(RecorderTransport transport);

// The preference's choice. While the development port override is set, an unset preference
// means native: the port it names is a real serial line, not one the tool's simulator knows.
RecorderTransport configuredRecorderTransport();

struct RecorderCommandsOptions {
    // Absent: configuredRecorderTransport() at the time of use.
    std::optional<RecorderTransport> transport;
    std::function<QCoro::Task<QString>()> mcumgrPath;
    NativeRecorderOptions native;
    McumgrTimeLimits timeLimits;
};

// The commands for the recorder behind `conn`, by the chosen transport. Automatic starts with the
// tool and moves to the native client for good once the tool cannot be run; a reply that
// reaches neither names both reasons.
QCoro::Task<std::unique_ptr<RecorderCommands>> makeRecorderCommands(RecorderCommandsOptions options,
                                                                    QStringList conn);

} // namespace qorvin
