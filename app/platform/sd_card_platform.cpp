#include "platform/sd_card_platform.h"

#include <QtGlobal>

#if defined(Q_OS_MACOS)
#include "platform/macos/diskutil_sd_cards.h"
#else
#include "platform/linux/lsblk_sd_cards.h"
#endif

namespace qorvin {

std::shared_ptr<SdCardPlatform> systemSdCardPlatform() {
#if defined(Q_OS_MACOS)
    return std::make_shared<DiskutilSdCards>();
#else
    return std::make_shared<LsblkSdCards>();
#endif
}

} // namespace qorvin
