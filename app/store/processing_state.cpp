#include "store/processing_state.h"

namespace qorvin {

QString processingStateName(ProcessingState state) {
    switch (state) {
    case ProcessingState::allDone:
        return QStringLiteral("allDone");
    case ProcessingState::processingLmrFile:
        return QStringLiteral("processingLmrFile");
    case ProcessingState::processingAnalysis:
        return QStringLiteral("processingAnalysis");
    case ProcessingState::generatingReport:
        return QStringLiteral("generatingReport");
    case ProcessingState::error:
        return QStringLiteral("error");
    }
    return {};
}

std::optional<ProcessingState> processingStateFromName(const QString &name) {
    for (ProcessingState state : allProcessingStates) {
        if (processingStateName(state) == name)
            return state;
    }
    return std::nullopt;
}

} // namespace qorvin
