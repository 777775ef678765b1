#include "store/recording_gaps.h"

#include <algorithm>

namespace qorvin {

RecordingRhythm findRecordingGaps(QList<qint64> startsMs) {
    std::sort(startsMs.begin(), startsMs.end());
    startsMs.erase(std::unique(startsMs.begin(), startsMs.end()), startsMs.end());
    RecordingRhythm rhythm;
    if (startsMs.size() < 2)
        return rhythm;
    QList<qint64> spacings;
    spacings.reserve(startsMs.size() - 1);
    for (qsizetype i = 1; i < startsMs.size(); ++i)
        spacings.append(startsMs[i] - startsMs[i - 1]);
    QList<qint64> sorted = spacings;
    // The lower median: with two spacings, the shorter one is the usual one.
    const auto middle = sorted.begin() + (sorted.size() - 1) / 2;
    std::nth_element(sorted.begin(), middle, sorted.end());
    rhythm.usualSpacingMs = *middle;
    if (spacings.size() < 2)
        return rhythm;
    const double limit = kGapFactor * static_cast<double>(rhythm.usualSpacingMs);
    for (qsizetype i = 0; i < spacings.size(); ++i) {
        if (static_cast<double>(spacings[i]) > limit)
            rhythm.gaps.append({startsMs[i] + rhythm.usualSpacingMs, startsMs[i + 1]});
    }
    return rhythm;
}

} // namespace qorvin
