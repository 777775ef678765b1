#pragma once

#include <QString>

#include <array>
#include <optional>

namespace qorvin {

// The status of one export, derived from its marker files.
enum class ProcessingState {
    allDone,
    processingLmrFile,
    processingAnalysis,
    generatingReport,
    error
};

inline constexpr std::array<ProcessingState, 5> allProcessingStates{
    ProcessingState::allDone, ProcessingState::processingLmrFile,
    ProcessingState::processingAnalysis, ProcessingState::generatingReport, ProcessingState::error};

// The value name, used as text between screens ("allDone", "error", ...).
QString processingStateName(ProcessingState state);
// The value with exactly that name (case-sensitive), if any.
std::optional<ProcessingState> processingStateFromName(const QString &name);

} // namespace qorvin
