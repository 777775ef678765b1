#include "store/verification_message.h"

#include "l10n/s.h"
#include "store/unreadable_text.h"

#include <QLocale>
#include <QStringList>

namespace qorvin {

namespace {

QString describe(const RecordingVerdict &verdict) {
    const S s;
    switch (verdict.check) {
    // A link stands where the recording was: what was recorded is not there as it was.
    case RecordingCheck::changed:
    case RecordingCheck::link:
        return s.historyVerifyChanged(verdict.path);
    case RecordingCheck::missing:
        return s.historyVerifyMissing(verdict.path);
    case RecordingCheck::extra:
        return s.historyVerifyExtra(verdict.path);
    case RecordingCheck::ok:
        break;
    }
    return verdict.path;
}

} // namespace

VerificationMessage verificationMessage(const ExportVerification &verification) {
    const S s;
    switch (verification.outcome) {
    case ExportVerification::Outcome::noManifest:
        return {s.historyVerifyNoManifest(), false};
    case ExportVerification::Outcome::invalidManifest:
        return {s.historyVerifyInvalidManifest(manifestProblemText(verification.invalidProblem)),
                true};
    case ExportVerification::Outcome::checked:
        break;
    }
    QStringList differences;
    for (const RecordingVerdict &verdict : verification.recordings) {
        if (verdict.check != RecordingCheck::ok)
            differences.append(describe(verdict));
    }
    if (differences.isEmpty() && verification.recordings.size() == 1)
        return {s.historyVerifyMatchesOne(), false};
    if (differences.isEmpty())
        return {s.historyVerifyMatches(QLocale().toString(verification.recordings.size())), false};
    return {s.historyVerifyDifferences(differences.join(QStringLiteral(", "))), true};
}

} // namespace qorvin
