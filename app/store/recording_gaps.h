#pragma once

#include <QList>
#include <QtGlobal>

namespace qorvin {

// A stretch of time in which a recorder made no recording, in milliseconds since the epoch.
struct TimeSpan {
    qint64 fromMs = 0;
    qint64 toMs = 0;
    bool operator==(const TimeSpan &) const = default;
};

struct RecordingRhythm {
    // The usual time between two recordings' starts (the median of the spacings); 0 when
    // there are fewer than two distinct starts.
    qint64 usualSpacingMs = 0;
    // Ascending. Each runs from where the recording before it would have ended, had it lasted
    // the usual spacing, to the next start.
    QList<TimeSpan> gaps;
    bool operator==(const RecordingRhythm &) const = default;
};

// A spacing longer than this many times the usual one is a gap: at least half a recording is
// missing, which a recorder that merely restarted late does not produce.
inline constexpr double kGapFactor = 1.5;

// The rhythm of one recorder's recordings from their start times (any order, repeats allowed).
// Gaps need at least two spacings to tell what is usual, so three recordings.
RecordingRhythm findRecordingGaps(QList<qint64> startsMs);

} // namespace qorvin
