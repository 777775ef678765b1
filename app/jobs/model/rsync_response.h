#pragma once

#include <QString>

#include <optional>

namespace qorvin {

// The result of one card copy.
struct RsyncResponse {
    // The copy tool exited with status 0.
    bool isSuccess = false;
    // The tool's exit status when it failed (-1 when it could not run or was killed).
    std::optional<int> exitCode;
    // Absolute path of this copy's staging directory; it stays whatever the outcome.
    QString outputDir;
    // Why the copy could not start at all (the staging directory could not be made, the card
    // could not safely be used); the tool did not run.
    std::optional<QString> startError;

    bool operator==(const RsyncResponse &) const = default;
};

} // namespace qorvin
