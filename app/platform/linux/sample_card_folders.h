#pragma once

#include "platform/sd_card_platform.h"

#include <QStringList>

#include <memory>

namespace qorvin {

// Development option: QORVIN_SAMPLE_CARDS names folders (separated like PATH) that the card
// layer reports as mounted removable volumes, beside the system's real cards. `run-app` points
// it at a generated sample card. A deployment never sets it.
inline constexpr auto kSampleCardsVariable = "QORVIN_SAMPLE_CARDS";

// The folders named by the option, made absolute; empty when it is not set.
QStringList sampleCardFolders();

// The system's cards followed by the sample folders that exist. A folder's identifier is its
// absolute path; its volume is named after the folder, mounted at it, with a FAT-style UUID
// derived from the path (so the same folder keeps its staging directory across runs).
class SampleCardFolders : public SdCardPlatform {
public:
    SampleCardFolders(std::shared_ptr<SdCardPlatform> system, QStringList folders);

    QCoro::Task<std::optional<QStringList>> listCardIdentifiers() override;
    QCoro::Task<std::optional<CardVolume>> readCardVolume(QString identifier) override;

private:
    std::shared_ptr<SdCardPlatform> system_;
    QStringList folders_;
};

// "ABCD-1234": the volume UUID a sample folder gets.
QString sampleCardUuid(const QString &folder);

} // namespace qorvin
