#pragma once

#include "device/firmware/firmware_failure.h"

#include <QString>

namespace qorvin::cli {

// A firmware step's words as a stage ("Uploading the image").
QString firmwareStepLabel(const QString &step);
// The sentence for a failed firmware operation: what happened and what to do.
QString firmwareFailureText(const FirmwareFailure &failure, bool rollback);
// The exit status a failure ends the command with.
int firmwareFailureCode(const FirmwareFailure &failure);

} // namespace qorvin::cli
