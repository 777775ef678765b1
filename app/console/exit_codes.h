#pragma once

#include <QString>

#include <vector>

namespace qorvin {

// Exit statuses of the command line, the same in every command. Scripts rely on them: a value
// once given never changes its meaning.
enum ExitCode : int {
    kSuccess = 0,
    // The operation ran and failed (its reason on stderr, or in the JSON error event).
    kJobFailed = 1,
    // Wrong usage, or an input that does not exist (named in the message).
    kUsageError = 2,
    kNotSignedIn = 3,
    // No recorder is attached, or it cannot be reached.
    kNoRecorder = 4,
    // Another program or operation has the recorder.
    kRecorderBusy = 5,
    // The organisation's configuration is missing or wrong (EX_CONFIG of sysexits.h).
    kConfigurationProblem = 78,
    // Stopped by Ctrl-C (SIGINT); other stopping signals give 128 + their number.
    kInterrupted = 130,
};

struct ExitCodeMeaning {
    int code;
    QString meaning;
};

// Every exit status with what it means, in the order --help and the man page list them.
const std::vector<ExitCodeMeaning> &exitCodeTable();

} // namespace qorvin
