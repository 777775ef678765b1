#include "store/verification_record.h"

#include "app_logger.h"
#include "core/app_paths.h"
#include "files/file_copy.h"
#include "files/json_shape.h"
#include "store/bounded_file_read.h"
#include "utils/enum_util.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qorvin {

namespace {

constexpr ManifestProblem kManifestProblems[] = {
    ManifestProblem::wrongShape,     ManifestProblem::notJson,  ManifestProblem::unknownVersion,
    ManifestProblem::notRegularFile, ManifestProblem::tooLarge, ManifestProblem::cannotRead,
};

QString manifestProblemName(ManifestProblem problem) {
    switch (problem) {
    case ManifestProblem::wrongShape:
        return QStringLiteral("wrongShape");
    case ManifestProblem::notJson:
        return QStringLiteral("notJson");
    case ManifestProblem::unknownVersion:
        return QStringLiteral("unknownVersion");
    case ManifestProblem::notRegularFile:
        return QStringLiteral("notRegularFile");
    case ManifestProblem::tooLarge:
        return QStringLiteral("tooLarge");
    case ManifestProblem::cannotRead:
        return QStringLiteral("cannotRead");
    }
    return QStringLiteral("wrongShape");
}

// One verdict per recording; far above any real export.
constexpr qint64 kMaxRecordBytes = 16 << 20;

// What a record of that size may hold before it is parsed: a verdict takes at least 26 bytes
// ({"path":"a","status":"ok"}) and three values.
JsonShapeLimits recordLimits(qsizetype size) {
    return {3, 8 + size / 24, 32 + size / 8};
}

std::optional<RecordingCheck> checkFromName(const QString &name) {
    for (RecordingCheck check :
         {RecordingCheck::ok, RecordingCheck::changed, RecordingCheck::missing,
          RecordingCheck::extra, RecordingCheck::link})
        if (toString(check) == name)
            return check;
    return std::nullopt;
}

// The export's path as the record names it: links resolved where it exists, so one export
// reached two ways has one result.
QString exportKey(const QString &exportDir) {
    const QFileInfo info(exportDir);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

QString verificationResultName(const ExportVerification &verification) {
    switch (verification.outcome) {
    case ExportVerification::Outcome::noManifest:
        return QStringLiteral("noManifest");
    case ExportVerification::Outcome::invalidManifest:
        return QStringLiteral("invalidManifest");
    case ExportVerification::Outcome::checked:
        break;
    }
    return verification.hasDifferences() ? QStringLiteral("differences")
                                         : QStringLiteral("verified");
}

QString verificationRecordPath(const QString &exportDir) {
    const QByteArray digest =
        QCryptographicHash::hash(exportKey(exportDir).toUtf8(), QCryptographicHash::Sha256);
    return AppPaths::supportDir() + QStringLiteral("/verifications/") +
           QString::fromLatin1(digest.toHex()) + QStringLiteral(".json");
}

void writeVerificationRecord(const QString &exportDir, const VerificationRecord &record) {
    QJsonArray recordings;
    for (const RecordingVerdict &verdict : record.verification.recordings)
        recordings.append(QJsonObject{{QStringLiteral("path"), verdict.path},
                                      {QStringLiteral("status"), toString(verdict.check)}});
    QJsonObject json{
        {QStringLiteral("exportDir"), exportKey(exportDir)},
        {QStringLiteral("manifest"), record.verification.manifestKey},
        {QStringLiteral("checkedAt"), record.checkedAt.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("result"), verificationResultName(record.verification)},
        {QStringLiteral("recordings"), recordings}};
    if (record.verification.outcome == ExportVerification::Outcome::invalidManifest) {
        json[QStringLiteral("reason")] = record.verification.invalidReason;
        json[QStringLiteral("problem")] = manifestProblemName(record.verification.invalidProblem);
    }
    const QByteArray bytes = QJsonDocument(json).toJson(QJsonDocument::Compact);
    const QString path = verificationRecordPath(exportDir);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ReplacingFileWriter writer(path);
    writer.write(bytes.constData(), bytes.size());
    writer.commit();
}

std::optional<VerificationRecord> parseVerificationRecord(const QByteArray &bytes,
                                                          const QString &exportDir,
                                                          const QString &manifestKey) {
    if (jsonShapeProblem(bytes, recordLimits(bytes.size())))
        return std::nullopt;
    const QJsonObject json = QJsonDocument::fromJson(bytes).object();
    if (json.value(QLatin1String("exportDir")).toString() != exportKey(exportDir) ||
        json.value(QLatin1String("manifest")).toString() != manifestKey || manifestKey.isEmpty())
        return std::nullopt;
    VerificationRecord record;
    record.checkedAt =
        QDateTime::fromString(json.value(QLatin1String("checkedAt")).toString(), Qt::ISODateWithMs);
    if (!record.checkedAt.isValid())
        return std::nullopt;
    const QString result = json.value(QLatin1String("result")).toString();
    ExportVerification &verification = record.verification;
    verification.manifestKey = manifestKey;
    if (result == QLatin1String("noManifest")) {
        verification.outcome = ExportVerification::Outcome::noManifest;
    } else if (result == QLatin1String("invalidManifest")) {
        verification.outcome = ExportVerification::Outcome::invalidManifest;
        verification.invalidReason = json.value(QLatin1String("reason")).toString();
        // Records kept before the kind was written count as a manifest of the wrong form.
        verification.invalidProblem =
            EnumUtil::getFromName(kManifestProblems,
                                  json.value(QLatin1String("problem")).toString(),
                                  manifestProblemName)
                .value_or(ManifestProblem::wrongShape);
    } else if (result == QLatin1String("verified") || result == QLatin1String("differences")) {
        verification.outcome = ExportVerification::Outcome::checked;
    } else {
        return std::nullopt;
    }
    for (const QJsonValue &value : json.value(QLatin1String("recordings")).toArray()) {
        const QJsonObject item = value.toObject();
        const QString path = item.value(QLatin1String("path")).toString();
        const std::optional<RecordingCheck> check =
            checkFromName(item.value(QLatin1String("status")).toString());
        if (path.isEmpty() || !check)
            return std::nullopt;
        verification.recordings.append({path, *check});
    }
    // A record whose verdicts contradict its result was not written by us.
    if (verificationResultName(verification) != result)
        return std::nullopt;
    return record;
}

std::optional<VerificationRecord> readVerificationRecord(const QString &exportDir,
                                                         const QString &manifestKey) {
    const BoundedRead read = readBoundedFile(verificationRecordPath(exportDir), kMaxRecordBytes);
    if (read.status != BoundedRead::Status::read)
        return std::nullopt;
    return parseVerificationRecord(read.bytes, exportDir, manifestKey);
}

namespace {

// Kept out of the coroutine: GCC 12 mishandles temporaries built inside a coroutine body.
void keepVerification(const QString &exportDir, const ExportVerification &verification) {
    try {
        writeVerificationRecord(exportDir, {QDateTime::currentDateTimeUtc(), verification});
    } catch (const std::exception &failure) {
        AppLogger::instance().e(QStringLiteral("The verification result could not be kept: ") +
                                QString::fromUtf8(failure.what()));
    }
}

} // namespace

QCoro::Task<ExportVerification> verifyAndRecord(QString exportDir, VerificationProgress *progress) {
    ExportVerification verification = co_await verifyExportInBackground(exportDir, progress);
    keepVerification(exportDir, verification);
    co_return verification;
}

} // namespace qorvin
