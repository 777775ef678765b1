#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

namespace qorvin {

// One inserted card (one volume).
struct SdCardInfo {
    QString volumeUuid;
    // The card's size as the system words it, e.g. "31.9 GB".
    QString diskSize;
    QString volumeName;
    // Absolute path where the volume is mounted.
    QString mountPoint;
    // Bytes of the recordings directly in the volume's top directory.
    qint64 recordingsSize = 0;

    bool operator==(const SdCardInfo &) const = default;
};

using SdCardList = QList<SdCardInfo>;

} // namespace qorvin
