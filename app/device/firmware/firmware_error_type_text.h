#pragma once

#include "device/firmware/firmware_state.h"

namespace qorvin {

// The message that tells the user which firmware operation failed, in the interface language.
QString firmwareErrorTypeText(FirmwareErrorType type);

} // namespace qorvin
