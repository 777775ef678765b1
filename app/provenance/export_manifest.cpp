#include "provenance/export_manifest.h"

#include "files/file_copy.h"
#include "files/file_system_error.h"
#include "files/json_shape.h"
#include "files/sha256.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvin {

namespace {

// Far above any real export; a larger file is not a manifest we wrote.
constexpr qint64 kMaxManifestBytes = 16 << 20;

// What a manifest of `size` bytes can hold: the object, its source and recordings list, and
// per recording one object of at least 90 bytes ({"path":"a","sha256":"<64>","size":0}) with at
// most five values.
JsonShapeLimits manifestLimits(qsizetype size) {
    return {3, 8 + size / 64, 32 + size / 12};
}

const char *kindName(ManifestSource::Kind kind) {
    switch (kind) {
    case ManifestSource::Kind::card:
        return "card";
    case ManifestSource::Kind::files:
        return "files";
    case ManifestSource::Kind::archive:
        return "archive";
    case ManifestSource::Kind::stagingFolder:
        return "stagingFolder";
    }
    return "files";
}

QJsonObject sourceToJson(const ManifestSource &source) {
    QJsonObject json{{QStringLiteral("kind"), QLatin1String(kindName(source.kind))}};
    if (source.kind == ManifestSource::Kind::card) {
        json[QStringLiteral("volumeUuid")] = source.volumeUuid;
        json[QStringLiteral("volumeName")] = source.volumeName;
    } else if (source.kind == ManifestSource::Kind::archive) {
        json[QStringLiteral("name")] = source.archiveName;
        json[QStringLiteral("sha256")] = source.archiveSha256;
    }
    return json;
}

struct Invalid {
    QString reason;
    ManifestProblem problem = ManifestProblem::wrongShape;
};

QString requiredString(const QJsonObject &json, const char *key) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isString())
        throw Invalid{QStringLiteral("\"%1\" is missing or not a text").arg(QLatin1String(key))};
    return value.toString();
}

std::optional<QString> optionalString(const QJsonObject &json, const char *key) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isString())
        throw Invalid{QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key))};
    return value.toString();
}

qint64 requiredCount(const QJsonObject &json, const char *key) {
    const QJsonValue value = json.value(QLatin1String(key));
    const double number = value.toDouble(-1);
    // Exact integers only: doubles hold them exactly up to 2^53.
    if (!value.isDouble() || number < 0 || number > 9007199254740992.0 ||
        number != static_cast<double>(static_cast<qint64>(number)))
        throw Invalid{
            QStringLiteral("\"%1\" is missing or not a whole number").arg(QLatin1String(key))};
    return static_cast<qint64>(number);
}

// A recording lies directly in the export: a plain name that cannot lead anywhere else.
bool isPlainFileName(const QString &name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

ManifestSource sourceFromJson(const QJsonValue &value) {
    if (!value.isObject())
        throw Invalid{QStringLiteral("\"source\" is missing or not an object")};
    const QJsonObject json = value.toObject();
    const QString kind = requiredString(json, "kind");
    ManifestSource source;
    if (kind == QLatin1String("card")) {
        source.kind = ManifestSource::Kind::card;
        source.volumeUuid = requiredString(json, "volumeUuid");
        source.volumeName = requiredString(json, "volumeName");
    } else if (kind == QLatin1String("archive")) {
        source.kind = ManifestSource::Kind::archive;
        source.archiveName = requiredString(json, "name");
        source.archiveSha256 = requiredString(json, "sha256");
        if (!isSha256Hex(source.archiveSha256))
            throw Invalid{QStringLiteral("the archive's \"sha256\" is not a SHA-256")};
    } else if (kind == QLatin1String("files")) {
        source.kind = ManifestSource::Kind::files;
    } else if (kind == QLatin1String("stagingFolder")) {
        source.kind = ManifestSource::Kind::stagingFolder;
    } else {
        throw Invalid{QStringLiteral("unknown source kind \"%1\"").arg(kind)};
    }
    return source;
}

ManifestRecording recordingFromJson(const QJsonValue &value) {
    if (!value.isObject())
        throw Invalid{QStringLiteral("a recording is not an object")};
    const QJsonObject json = value.toObject();
    ManifestRecording recording;
    recording.path = requiredString(json, "path");
    if (!isPlainFileName(recording.path))
        throw Invalid{QStringLiteral("recording path \"%1\" is not a file name in the export")
                          .arg(recording.path)};
    recording.size = requiredCount(json, "size");
    recording.sha256 = requiredString(json, "sha256");
    if (!isSha256Hex(recording.sha256))
        throw Invalid{QStringLiteral("the \"sha256\" of %1 is not a SHA-256").arg(recording.path)};
    recording.cpuIdLong = optionalString(json, "cpuIdLong");
    recording.startTimeUtc = optionalString(json, "startTime");
    return recording;
}

ExportManifest manifestFromJson(const QJsonObject &json) {
    ExportManifest manifest;
    const QJsonValue version = json.value(QLatin1String("formatVersion"));
    if (!version.isDouble() || version.toDouble() != ExportManifest::kFormatVersion)
        throw Invalid{QStringLiteral("unknown format version"), ManifestProblem::unknownVersion};
    manifest.appVersion = requiredString(json, "appVersion");
    manifest.importedAt =
        QDateTime::fromString(requiredString(json, "importedAt"), Qt::ISODateWithMs);
    if (!manifest.importedAt.isValid())
        throw Invalid{QStringLiteral("\"importedAt\" is not a time")};
    manifest.importedAt = manifest.importedAt.toUTC();
    manifest.source = sourceFromJson(json.value(QLatin1String("source")));
    const QJsonValue recordings = json.value(QLatin1String("recordings"));
    if (!recordings.isArray())
        throw Invalid{QStringLiteral("\"recordings\" is missing or not a list")};
    QSet<QString> seen;
    for (const QJsonValue &value : recordings.toArray()) {
        ManifestRecording recording = recordingFromJson(value);
        if (seen.contains(recording.path))
            throw Invalid{QStringLiteral("%1 is listed twice").arg(recording.path)};
        seen.insert(recording.path);
        manifest.recordings.append(std::move(recording));
    }
    return manifest;
}

} // namespace

QJsonObject ExportManifest::toJson() const {
    QJsonArray list;
    for (const ManifestRecording &recording : recordings) {
        QJsonObject json{{QStringLiteral("path"), recording.path},
                         {QStringLiteral("size"), recording.size},
                         {QStringLiteral("sha256"), recording.sha256}};
        if (recording.cpuIdLong)
            json[QStringLiteral("cpuIdLong")] = *recording.cpuIdLong;
        if (recording.startTimeUtc)
            json[QStringLiteral("startTime")] = *recording.startTimeUtc;
        list.append(json);
    }
    return {{QStringLiteral("formatVersion"), formatVersion},
            {QStringLiteral("appVersion"), appVersion},
            {QStringLiteral("importedAt"), importedAt.toUTC().toString(Qt::ISODateWithMs)},
            {QStringLiteral("source"), sourceToJson(source)},
            {QStringLiteral("recordings"), list}};
}

ManifestReading parseManifest(const QByteArray &bytes) {
    if (const std::optional<QString> problem =
            jsonShapeProblem(bytes, manifestLimits(bytes.size())))
        return InvalidManifest{*problem, problem->startsWith(QLatin1String("not valid JSON"))
                                             ? ManifestProblem::notJson
                                             : ManifestProblem::wrongShape};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return InvalidManifest{QStringLiteral("not valid JSON (") + error.errorString() +
                                   QStringLiteral(" at byte %1)").arg(error.offset),
                               ManifestProblem::notJson};
    if (!document.isObject())
        return InvalidManifest{QStringLiteral("not a JSON object")};
    try {
        return manifestFromJson(document.object());
    } catch (const Invalid &invalid) {
        return InvalidManifest{invalid.reason, invalid.problem};
    }
}

ManifestReading readManifest(const QString &exportDir, QString *key) {
    QString ignored;
    QString &said = key ? *key : ignored;
    said = QStringLiteral("unreadable");
    const QString path = exportDir + QLatin1Char('/') + kManifestFileName;
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) {
            said = QStringLiteral("absent");
            return NoManifest{};
        }
        return InvalidManifest{QStringLiteral("cannot be read: ") +
                                   QString::fromLocal8Bit(std::strerror(errno)),
                               ManifestProblem::cannotRead};
    }
    QFile file;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return InvalidManifest{QStringLiteral("not a regular file"),
                               ManifestProblem::notRegularFile};
    }
    if (info.st_size > kMaxManifestBytes) {
        ::close(fd);
        return InvalidManifest{QStringLiteral("too large to be a manifest"),
                               ManifestProblem::tooLarge};
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return InvalidManifest{QStringLiteral("cannot be read"), ManifestProblem::cannotRead};
    }
    const QByteArray bytes = file.read(kMaxManifestBytes + 1);
    if (bytes.size() > kMaxManifestBytes)
        return InvalidManifest{QStringLiteral("too large to be a manifest"),
                               ManifestProblem::tooLarge};
    if (file.error() != QFileDevice::NoError)
        return InvalidManifest{QStringLiteral("cannot be read"), ManifestProblem::cannotRead};
    said = QStringLiteral("sha256:") +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    return parseManifest(bytes);
}

void writeManifest(const QString &exportDir, const ExportManifest &manifest) {
    const QByteArray bytes = QJsonDocument(manifest.toJson()).toJson(QJsonDocument::Indented);
    ReplacingFileWriter writer(exportDir + QLatin1Char('/') + kManifestFileName);
    writer.write(bytes.constData(), bytes.size());
    writer.commit();
}

} // namespace qorvin
