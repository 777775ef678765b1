// The card listings of both platforms (lsblk JSON, diskutil text) on arbitrary output.
#include "platform/linux/lsblk_sd_cards.h"
#include "platform/macos/diskutil_sd_cards.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bytes);
    qorvin::parseLsblkCards(bytes);
    if (const auto cards = qorvin::parseLsblkCards(bytes)) {
        for (const QString &card : *cards)
            qorvin::parseLsblkVolume(bytes, card);
    }
    qorvin::parseDiskutilList(text);
    qorvin::parseDiskutilInfo(text);
    return 0;
}
