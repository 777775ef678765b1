#pragma once

#include <QString>

namespace qorvin {

inline constexpr auto kLmrExtractorToolName = "lmr_file_extractor_v020";

// The default analysis tool: lmr_file_extractor_v020 in the application's tools folder. Not
// checked for existence; starting it reports a missing tool.
QString getLmrExtractorBinaryPath();

} // namespace qorvin
