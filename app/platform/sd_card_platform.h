#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qorvin {

// The four values the system tells about one card volume.
struct CardVolume {
    QString volumeName;
    QString mountPoint;
    QString volumeUuid;
    QString diskSize;

    bool operator==(const CardVolume &) const = default;
};

// What the card watcher needs from the system. Each platform answers from its own tool; neither
// call throws, a tool that fails or cannot run gives an absent answer.
class SdCardPlatform {
public:
    virtual ~SdCardPlatform() = default;

    // Identifiers of the partitions that may hold a card's volume, in the tool's order. Absent
    // when the listing tool failed, so the caller can tell "no card" from "could not look".
    virtual QCoro::Task<std::optional<QStringList>> listCardIdentifiers() = 0;

    // The volume behind one identifier; absent when the system does not give all four values
    // (a partition without a mounted volume, for example).
    virtual QCoro::Task<std::optional<CardVolume>> readCardVolume(QString identifier) = 0;
};

// The implementation this build uses.
std::shared_ptr<SdCardPlatform> systemSdCardPlatform();

} // namespace qorvin
