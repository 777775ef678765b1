#pragma once

#include "device/recorder/recorder_transport.h"
#include "device/several/recorder_outcome.h"

#include <QCommandLineOption>
#include <QCoroTask>
#include <QString>

#include <optional>

namespace qorvin::cli {

// One action for every attached recorder, as `--all` asks.
struct AllRecordersRun {
    RecorderAction action = RecorderAction::syncClock;
    // The firmware image of an update, checked by the caller.
    QString image;
    std::optional<RecorderTransport> transport;
    // Where to save the session's record as CSV; empty: nowhere.
    QString report;
};

// Finds every attached recorder and runs the action on each side by side, telling each
// recorder's stages and upload progress as command events (the recorder named by CPU id once it
// is known), then one line per recorder and the summary. Exit status 0 only when every recorder
// succeeded; 1 when one failed, 5 when the only trouble was recorders another program had (each
// named with its reason on stderr); 4 when no recorder is attached, 3 for a registration
// without a sign-in.
QCoro::Task<int> runOnAllRecorders(AllRecordersRun run);

// --all and --report FILE of the recorder commands.
QCommandLineOption allRecordersOption();
QCommandLineOption reportOption();

} // namespace qorvin::cli
