#pragma once

#include "files/sha256.h"
#include "provenance/export_manifest.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <atomic>
#include <map>
#include <optional>

namespace qorvin {

// How one recording compares with the export's manifest.
enum class RecordingCheck {
    ok,
    // Other bytes or another size than the manifest records.
    changed,
    // In the manifest, not in the export.
    missing,
    // A recording in the export that the manifest does not list.
    extra,
    // A symbolic link where a recording would be: not followed, so not read.
    link,
};

QString toString(RecordingCheck check);

struct RecordingVerdict {
    QString path;
    RecordingCheck check = RecordingCheck::ok;
    bool operator==(const RecordingVerdict &) const = default;
};

struct ExportVerification {
    enum class Outcome {
        // The manifest read; `recordings` says how each recording compares.
        checked,
        // An export from before manifests were written.
        noManifest,
        // There is a manifest but it cannot be trusted; `invalidReason` says why.
        invalidManifest,
    };
    Outcome outcome = Outcome::noManifest;
    // The manifest this was checked against (see readManifest()).
    QString manifestKey;
    QString invalidReason;
    // The kind of `invalidReason`, which the window says in its own words.
    ManifestProblem invalidProblem = ManifestProblem::wrongShape;
    // Sorted by path.
    QList<RecordingVerdict> recordings;

    // An invalid manifest or any recording that is not ok.
    bool hasDifferences() const;
    // One line for a person: "verified: 3 recordings", "no manifest", "invalid manifest: …" or
    // the recordings that differ, each with how ("a.lmr changed, b.lmr missing").
    QString summary() const;
};

// Compares the manifest with the digests of the files found: `found` holds, by path, the
// digest of each manifest recording that exists (nothing when it could not be read) and of
// every other recording present.
QList<RecordingVerdict>
compareWithManifest(const ExportManifest &manifest,
                    const std::map<QString, std::optional<FileDigest>> &found);

// How far a check has come, read from another thread while it runs: the files to read (known
// once the manifest was read) and those read so far.
struct VerificationProgress {
    std::atomic<qint64> filesTotal{0};
    std::atomic<qint64> filesDone{0};
};

// Re-reads every recording of `exportDir` and compares it with the manifest, counting in
// `progress` when given. Blocking.
ExportVerification verifyExport(const QString &exportDir, VerificationProgress *progress = nullptr);

// verifyExport() on the file-work threads, for a screen's "Verify" action. `progress`, when
// given, must outlive the task.
QCoro::Task<ExportVerification> verifyExportInBackground(QString exportDir,
                                                         VerificationProgress *progress = nullptr);

} // namespace qorvin
