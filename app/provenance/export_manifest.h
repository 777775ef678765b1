#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace qorvin {

// The hidden file in an export that records where its recordings came from and what they held
// when they arrived. Hidden, so the store scan and the analysis program pass it by; its name
// ends in ".json", so it never reads as a marker.
inline const QString kManifestFileName = QStringLiteral(".qorvin-manifest.json");

// Where an import took its recordings from.
struct ManifestSource {
    enum class Kind { card, files, archive, stagingFolder };
    Kind kind = Kind::files;
    // card
    QString volumeUuid;
    QString volumeName;
    // archive: its file name and SHA-256
    QString archiveName;
    QString archiveSha256;
    bool operator==(const ManifestSource &) const = default;
};

struct ManifestRecording {
    // Relative to the export directory.
    QString path;
    qint64 size = 0;
    QString sha256;
    // From the recording's header, when it reads.
    std::optional<QString> cpuIdLong;
    std::optional<QString> startTimeUtc;
    bool operator==(const ManifestRecording &) const = default;
};

struct ExportManifest {
    static constexpr int kFormatVersion = 1;
    int formatVersion = kFormatVersion;
    QString appVersion;
    QDateTime importedAt;
    ManifestSource source;
    // Sorted by path.
    QList<ManifestRecording> recordings;
    bool operator==(const ExportManifest &) const = default;

    QJsonObject toJson() const;
};

// What reading an export's manifest gave.
struct NoManifest {};
// Why a manifest cannot be trusted, for the window to say in its own words; `reason` keeps the
// details for logs and the command line.
enum class ManifestProblem {
    wrongShape,
    notJson,
    unknownVersion,
    notRegularFile,
    tooLarge,
    cannotRead,
};
struct InvalidManifest {
    QString reason;
    ManifestProblem problem = ManifestProblem::wrongShape;
};
using ManifestReading = std::variant<NoManifest, InvalidManifest, ExportManifest>;

// Parses a manifest's bytes. Anything that does not have the exact shape (unknown format
// version, a recording path that is not a plain file name, a malformed digest, a repeated path)
// is invalid: a manifest is never half trusted. Text nested deeper, or with more lists,
// objects or values than a manifest of its size can have, is refused before it is parsed.
ManifestReading parseManifest(const QByteArray &bytes);

// Reads `exportDir`'s manifest. Only a regular file is read, and only up to a bound. `key`, when
// given, is set to what a kept verification result is tied to: "sha256:" and the digest of the
// bytes read, "absent" without a manifest, "unreadable" when there is one that could not be
// read. Blocking.
ManifestReading readManifest(const QString &exportDir, QString *key = nullptr);

// Writes `manifest` into `exportDir` whole or not at all (a temporary file, then a rename).
// Fails with FileSystemError. Blocking.
void writeManifest(const QString &exportDir, const ExportManifest &manifest);

} // namespace qorvin
