#include "device/firmware/firmware_error_type_text.h"

#include "l10n/s.h"

namespace qorvin {

QString firmwareErrorTypeText(FirmwareErrorType type) {
    switch (type) {
    case FirmwareErrorType::update:
        return S().deviceFirmwareErrorUpdate();
    case FirmwareErrorType::rollback:
        return S().deviceFirmwareErrorRollback();
    case FirmwareErrorType::reset:
        return S().deviceFirmwareErrorReset();
    case FirmwareErrorType::time:
        return S().deviceFirmwareErrorTime();
    case FirmwareErrorType::notAnImage:
        return S().deviceFirmwareNotAnImage();
    case FirmwareErrorType::busy:
        return S().deviceRecorderBusy();
    case FirmwareErrorType::unknown:
        break;
    }
    return S().deviceFirmwareErrorUnknown();
}

} // namespace qorvin
