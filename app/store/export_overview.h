#pragma once

#include "provenance/export_manifest.h"
#include "store/recording_gaps.h"
#include "store/verification_record.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qorvin {

// Why a recording's header does not read, for the window to say in its own words.
enum class HeaderProblem {
    none,
    startOutOfRange,
    endsInsideHeader,
    wrongFileVersion,
    // The file cannot be opened (gone, no permission, not a regular file).
    cannotOpen,
    // Anything else that stopped the reading.
    readError,
};

// One recording of an export as its header tells it.
struct OverviewRecording {
    // The file name, directly in the export.
    QString file;
    // Bytes on disk.
    qint64 size = 0;
    // Empty when the header reads; otherwise why it does not.
    QString unreadable;
    // The rest is set only when the header reads.
    qint64 startMs = 0;
    qint64 payloadSize = 0;
    quint32 fileVersion = 0;
    QString softwareVersion;
    QString cpuIdLong;
    QString cpuId;
    // Set with `unreadable`, which keeps the reader's own words for logs and the command line.
    HeaderProblem problem = HeaderProblem::none;

    bool readable() const { return unreadable.isEmpty(); }
    QDateTime start() const { return QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC); }
    bool operator==(const OverviewRecording &) const = default;
};

// One recorder seen in the export's headers.
struct OverviewRecorder {
    QString cpuIdLong;
    QString cpuId;
    int recordings = 0;
    RecordingRhythm rhythm;
    bool operator==(const OverviewRecorder &) const = default;
};

struct OverviewGap {
    TimeSpan span;
    QString cpuIdLong;
    QDateTime from() const { return QDateTime::fromMSecsSinceEpoch(span.fromMs, Qt::UTC); }
    QDateTime to() const { return QDateTime::fromMSecsSinceEpoch(span.toMs, Qt::UTC); }
    bool operator==(const OverviewGap &) const = default;
};

// A file the analysis program wrote: anything in the export that is not a recording, hidden
// or one of the application's own files.
struct OverviewOutput {
    // Relative to the export directory.
    QString path;
    qint64 size = 0;
    QDateTime modified;
    bool operator==(const OverviewOutput &) const = default;
};

// What the analysis program's report.json says, as far as it has the default tool's shape.
struct OverviewReport {
    enum class State { absent, unreadable, read };
    State state = State::absent;
    int reported = 0;
    int refused = 0;
    bool operator==(const OverviewReport &) const = default;
};

struct ExportOverview {
    QString exportDir;
    // Readable ones by start time (then name), the unreadable ones after them by name.
    QList<OverviewRecording> recordings;
    // By first start.
    QList<OverviewRecorder> recorders;
    // By start, of every recorder.
    QList<OverviewGap> gaps;
    int unreadableCount = 0;
    qint64 totalSize = 0;
    std::optional<qint64> firstStartMs;
    std::optional<qint64> lastStartMs;
    // Ascending.
    QList<quint32> fileVersions;
    // Ascending by version number.
    QStringList softwareVersions;
    ManifestReading manifest;
    OverviewReport report;
    // By path.
    QList<OverviewOutput> outputs;
    // Symbolic links named like recordings, by name: never opened, so not counted.
    QStringList skippedLinks;
    // This computer's last check of this export against its present manifest.
    std::optional<VerificationRecord> lastVerification;
};

// Everything the overview shows, from the recordings' headers, report.json and the manifest.
// Never fails for what is in the export: a header that does not read makes that recording
// unreadable, a missing or broken manifest or report is said to be so. Reads report.json,
// the manifest and the kept verification result in memory bounded by their size limits, and
// no recording through a symbolic link. Blocking.
ExportOverview buildExportOverview(const QString &exportDir);

} // namespace qorvin
