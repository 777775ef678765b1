#include "provenance/export_verification.h"

#include "files/file_util.h"
#include "files/file_work.h"
#include "provenance/manifest_builder.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace qorvin {

QString toString(RecordingCheck check) {
    switch (check) {
    case RecordingCheck::ok:
        return QStringLiteral("ok");
    case RecordingCheck::changed:
        return QStringLiteral("changed");
    case RecordingCheck::missing:
        return QStringLiteral("missing");
    case RecordingCheck::extra:
        return QStringLiteral("extra");
    case RecordingCheck::link:
        return QStringLiteral("link");
    }
    return QString();
}

bool ExportVerification::hasDifferences() const {
    return outcome == Outcome::invalidManifest ||
           std::any_of(recordings.begin(), recordings.end(), [](const RecordingVerdict &verdict) {
               return verdict.check != RecordingCheck::ok;
           });
}

QString ExportVerification::summary() const {
    if (outcome == Outcome::noManifest)
        return QStringLiteral("no manifest");
    if (outcome == Outcome::invalidManifest)
        return QStringLiteral("invalid manifest: ") + invalidReason;
    QStringList differences;
    for (const RecordingVerdict &verdict : recordings) {
        if (verdict.check != RecordingCheck::ok)
            differences.append(verdict.path + QLatin1Char(' ') + toString(verdict.check));
    }
    if (differences.isEmpty())
        return QStringLiteral("verified: %1 recordings").arg(recordings.size());
    return differences.join(QStringLiteral(", "));
}

QList<RecordingVerdict>
compareWithManifest(const ExportManifest &manifest,
                    const std::map<QString, std::optional<FileDigest>> &found) {
    QList<RecordingVerdict> verdicts;
    QSet<QString> listed;
    for (const ManifestRecording &recording : manifest.recordings) {
        listed.insert(recording.path);
        const auto it = found.find(recording.path);
        RecordingCheck check = RecordingCheck::missing;
        if (it != found.end()) {
            const std::optional<FileDigest> &digest = it->second;
            // A file that is there but cannot be read does not hold what was recorded.
            check = digest && digest->size == recording.size && digest->sha256 == recording.sha256
                        ? RecordingCheck::ok
                        : RecordingCheck::changed;
        }
        verdicts.append({recording.path, check});
    }
    for (const auto &[path, digest] : found) {
        if (!listed.contains(path))
            verdicts.append({path, RecordingCheck::extra});
    }
    std::sort(verdicts.begin(), verdicts.end(),
              [](const RecordingVerdict &a, const RecordingVerdict &b) { return a.path < b.path; });
    return verdicts;
}

ExportVerification verifyExport(const QString &exportDir, VerificationProgress *progress) {
    ExportVerification verification;
    const ManifestReading reading = readManifest(exportDir, &verification.manifestKey);
    if (const auto *invalid = std::get_if<InvalidManifest>(&reading)) {
        verification.outcome = ExportVerification::Outcome::invalidManifest;
        verification.invalidReason = invalid->reason;
        verification.invalidProblem = invalid->problem;
        return verification;
    }
    const auto *manifest = std::get_if<ExportManifest>(&reading);
    if (!manifest)
        return verification;

    QStringList names;
    QSet<QString> present;
    for (const FileReference &file : getFilesInDirectory(exportDir)) {
        names.append(file.name);
        present.insert(file.name);
    }
    const QStringList linkList = getLinkedRecordings(exportDir);
    QSet<QString> links(linkList.begin(), linkList.end());
    for (const ManifestRecording &recording : manifest->recordings) {
        if (present.contains(recording.path) || links.contains(recording.path))
            continue;
        // Something else under the recording's name: a link is said to be one, anything
        // else (a folder, a FIFO) is read and found changed.
        const QFileInfo entry(exportDir + QLatin1Char('/') + recording.path);
        if (entry.isSymLink())
            links.insert(recording.path);
        else if (entry.exists())
            names.append(recording.path);
    }
    verification.outcome = ExportVerification::Outcome::checked;
    if (progress)
        progress->filesTotal = names.size();
    verification.recordings = compareWithManifest(
        *manifest, digestFilesIn(exportDir, names, progress ? &progress->filesDone : nullptr));
    for (RecordingVerdict &verdict : verification.recordings) {
        if (links.remove(verdict.path))
            verdict.check = RecordingCheck::link;
    }
    for (const QString &link : links)
        verification.recordings.append({link, RecordingCheck::link});
    std::sort(verification.recordings.begin(), verification.recordings.end(),
              [](const RecordingVerdict &a, const RecordingVerdict &b) { return a.path < b.path; });
    return verification;
}

QCoro::Task<ExportVerification> verifyExportInBackground(QString exportDir,
                                                         VerificationProgress *progress) {
    QFuture<ExportVerification> work =
        runFileWork([exportDir, progress] { return verifyExport(exportDir, progress); });
    co_return co_await work;
}

} // namespace qorvin
