#pragma once

#include "platform/sd_card_platform.h"

namespace qorvin {

// Cards as macOS's `diskutil` reports them: candidates from `diskutil list physical`, each
// described by `diskutil info ID`.
class DiskutilSdCards : public SdCardPlatform {
public:
    QCoro::Task<std::optional<QStringList>> listCardIdentifiers() override;
    QCoro::Task<std::optional<CardVolume>> readCardVolume(QString identifier) override;
};

// The identifiers (last column) of the FAT and NTFS partition rows of `diskutil list`, in
// output order.
QStringList parseDiskutilList(const QString &output);

// The four card values of `diskutil info`; absent when any is missing.
std::optional<CardVolume> parseDiskutilInfo(const QString &output);

} // namespace qorvin
