#include "platform/sd_card_platform.h"

#include <QtGlobal>

#if defined(Q_OS_MACOS)
#include "platform/macos/diskutil_sd_cards.h"
#else
#include "platform/linux/lsblk_sd_cards.h"
#include "platform/linux/sample_card_folders.h"
#endif

namespace qorvin {

std::shared_ptr<SdCardPlatform> systemSdCardPlatform() {
#if defined(Q_OS_MACOS)
    return std::make_shared<DiskutilSdCards>();
#else
    auto system = std::make_shared<LsblkSdCards>();
    QStringList samples = sampleCardFolders();
    if (samples.isEmpty())
        return system;
    return std::make_shared<SampleCardFolders>(std::move(system), std::move(samples));
#endif
}

} // namespace qorvin
