#include "jobs/util/sd_cards.h"

#include <QFileInfo>

namespace qorvin {

QCoro::Task<bool> isCardStillInserted(SdCardInfo card, std::shared_ptr<SdCardPlatform> platform) {
    if (!QFileInfo(card.mountPoint).isDir())
        co_return false;
    QCoro::Task<std::optional<QStringList>> listing = platform->listCardIdentifiers();
    const std::optional<QStringList> identifiers = co_await listing;
    if (!identifiers)
        co_return true;
    for (const QString &identifier : *identifiers) {
        QCoro::Task<std::optional<CardVolume>> reading = platform->readCardVolume(identifier);
        const std::optional<CardVolume> volume = co_await reading;
        if (volume && volume->volumeUuid == card.volumeUuid &&
            volume->mountPoint == card.mountPoint)
            co_return true;
    }
    co_return false;
}

} // namespace qorvin
