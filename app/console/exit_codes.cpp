#include "console/exit_codes.h"

namespace qorvin {

const std::vector<ExitCodeMeaning> &exitCodeTable() {
    static const std::vector<ExitCodeMeaning> table{
        {kSuccess, QStringLiteral("done")},
        {kJobFailed, QStringLiteral("the operation failed")},
        {kUsageError, QStringLiteral("wrong usage, or an input that does not exist")},
        {kNotSignedIn, QStringLiteral("not signed in (qorvin login)")},
        {kNoRecorder, QStringLiteral("no recorder found, or it cannot be reached")},
        {kRecorderBusy, QStringLiteral("the recorder is busy with another program")},
        {kConfigurationProblem, QStringLiteral("a configuration problem")},
        {kInterrupted, QStringLiteral("stopped with Ctrl-C")},
    };
    return table;
}

} // namespace qorvin
