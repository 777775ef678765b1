#pragma once

#include <QString>

#include <optional>

namespace qorvin {

// What the jobs read of the user's settings, as plain values: the engine needs two paths, not
// the settings store that the screens edit. Absent means the default (the bundled analysis
// tool, the system's downloads folder).
struct JobSettings {
    std::optional<QString> analysisBinaryPath;
    std::optional<QString> downloadDirectoryPath;
};

} // namespace qorvin
