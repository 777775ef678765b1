#pragma once

#include "provenance/export_verification.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace qorvin {

// The last "Verify" result of an export. Kept in the app's own data, never in the export: a
// result is this computer's word, so it neither travels with an export nor can be written into
// one by someone else. Each result is tied to the export's path and to the manifest it was
// checked against; a changed manifest makes it no result at all.
struct VerificationRecord {
    QDateTime checkedAt;
    ExportVerification verification;
};

// "verified", "differences", "noManifest" or "invalidManifest", as `qorvin verify --json`
// prints it.
QString verificationResultName(const ExportVerification &verification);

// Where the result for `exportDir` is kept: <support>/verifications/<SHA-256 of the path>.json.
QString verificationRecordPath(const QString &exportDir);

// Replaces the kept result whole (a temporary file, then a rename). Fails with
// FileSystemError. Blocking.
void writeVerificationRecord(const QString &exportDir, const VerificationRecord &record);

// The kept result, when there is one for this export and the manifest it was checked against
// is still the export's (`manifestKey`, see manifestKey()); absent otherwise. Blocking.
std::optional<VerificationRecord> readVerificationRecord(const QString &exportDir,
                                                         const QString &manifestKey);

// The kept result's bytes read back, when they have a record's shape and belong to
// `exportDir` and `manifestKey`.
std::optional<VerificationRecord> parseVerificationRecord(const QByteArray &bytes,
                                                          const QString &exportDir,
                                                          const QString &manifestKey);

// verifyExportInBackground(), then keeps the result. A result that cannot be kept is logged
// and still returned: the check itself succeeded.
QCoro::Task<ExportVerification> verifyAndRecord(QString exportDir,
                                                VerificationProgress *progress = nullptr);

} // namespace qorvin
