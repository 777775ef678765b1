#pragma once

#include "provenance/export_verification.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace qorvin {

// The hidden file in an export that keeps the last "Verify" result, so the overview can tell
// when the recordings were last checked and what that found.
inline const QString kVerificationFileName = QStringLiteral(".qorvin-verification.json");

struct VerificationRecord {
    QDateTime checkedAt;
    ExportVerification verification;
};

// "verified", "differences", "noManifest" or "invalidManifest", as `qorvin verify --json`
// prints it.
QString verificationResultName(const ExportVerification &verification);

// Replaces the export's record whole (a temporary file, then a rename). Fails with
// FileSystemError. Blocking.
void writeVerificationRecord(const QString &exportDir, const VerificationRecord &record);

// The export's record; absent when there is none or it is not one we wrote. Blocking.
std::optional<VerificationRecord> readVerificationRecord(const QString &exportDir);

// verifyExportInBackground(), then keeps the result in the export. A record that cannot be
// written is logged and the result still returned: the check itself succeeded.
QCoro::Task<ExportVerification> verifyAndRecord(QString exportDir);

} // namespace qorvin
