#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace qorvin {

// A card copy whose recordings were never gathered into an export: the copy's extraction
// failed or was never started, and the recordings wait in qorvinFiles/<volume UUID>/<UUID>.
struct StagingDirectory {
    QString path;
    // The card the recordings came from.
    QString volumeUuid;
    // When the copy was made (from its time-based UUID; the folder's time when that is not one).
    QDateTime copiedAt;
    int recordings = 0;
    qint64 size = 0;
    bool operator==(const StagingDirectory &) const = default;
};

// The staging directories below `stagingRoot` that still hold recordings, oldest copy first.
// A root that is missing or cannot be read holds none. Blocks while it works.
QList<StagingDirectory> listStagingDirectories(const QString &stagingRoot);

} // namespace qorvin
