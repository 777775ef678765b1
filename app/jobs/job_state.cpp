#include "jobs/job_state.h"

namespace qorvin {

namespace {
QString orNull(const std::optional<QString> &text) {
    return text ? *text : QStringLiteral("null");
}
} // namespace

QString JobState::toString() const {
    return when<QString>(
        [](const std::optional<QString> &outputDir) {
            return QStringLiteral("JobState.completed(outputDir: %1)").arg(orNull(outputDir));
        },
        [](const std::optional<QString> &error) {
            return QStringLiteral("JobState.failed(error: %1)").arg(orNull(error));
        },
        [] { return QStringLiteral("JobState.initial()"); },
        [](int percentage) {
            return QStringLiteral("JobState.running(completedPercentage: %1)").arg(percentage);
        });
}

} // namespace qorvin
