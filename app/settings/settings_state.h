#pragma once

#include <QString>

#include <optional>

namespace qorvin {

// The user's persisted settings. `analysisBinaryPath` is always absent while local analysis
// is off.
struct SettingsState {
    QString languageCode = QStringLiteral("en_AU");
    bool localAnalysisEnabled = false;
    std::optional<QString> analysisBinaryPath;
    std::optional<QString> downloadDirectoryPath;
    bool operator==(const SettingsState &) const = default;
};

} // namespace qorvin
