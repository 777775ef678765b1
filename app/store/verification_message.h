#pragma once

#include "provenance/export_verification.h"

#include <QString>

namespace qorvin {

// What the history's "Verify" tells the user, in the interface language, and whether it is a
// warning: every recording that differs is named with how it differs.
struct VerificationMessage {
    QString text;
    bool isError = false;
};

VerificationMessage verificationMessage(const ExportVerification &verification);

} // namespace qorvin
