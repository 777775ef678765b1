#pragma once

#include "platform/sd_card_platform.h"

#include <QByteArray>
#include <QElapsedTimer>

namespace qorvin {

// Cards as util-linux's `lsblk --json --bytes` reports them: FAT, exFAT and NTFS volumes with a
// mount point on a removable, USB or MMC disk. Identifiers are device paths ("/dev/sdb1").
class LsblkSdCards : public SdCardPlatform {
public:
    QCoro::Task<std::optional<QStringList>> listCardIdentifiers() override;
    QCoro::Task<std::optional<CardVolume>> readCardVolume(QString identifier) override;

private:
    // The listing already describes every volume; a query right after it (the same poll pass)
    // is answered from it instead of running lsblk once more per card.
    QByteArray lastListing_;
    QElapsedTimer lastListingAge_;
};

// Device paths of the card volumes in an lsblk JSON tree, in output order; absent when the text
// is not lsblk's JSON.
std::optional<QStringList> parseLsblkCards(const QByteArray &json);

// The volume of the device `identifier` in an lsblk JSON tree; absent when it is not there or
// lacks a mount point or a UUID.
std::optional<CardVolume> parseLsblkVolume(const QByteArray &json, const QString &identifier);

// A byte count in the words disk tools use: "31.9 GB", "512.1 MB", "0 B" (decimal units).
QString diskSizeWords(qint64 bytes);

} // namespace qorvin
