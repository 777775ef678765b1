#pragma once

#include "store/processing_state.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace qorvin {

// One export as seen in the store.
struct DirectoryData {
    QString path;
    ProcessingState state = ProcessingState::allDone;
    std::optional<QString> errorLog;
    bool operator==(const DirectoryData &) const = default;
};

// A store scan: date names newest first, each with its exports by name ascending. Names compare
// by character code, case-sensitive.
struct DirectoryMap {
    using Exports = std::map<QString, DirectoryData>;
    std::map<QString, Exports, std::greater<>> directories;
    bool operator==(const DirectoryMap &) const = default;
};

} // namespace qorvin
