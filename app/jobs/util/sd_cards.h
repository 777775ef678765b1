#pragma once

#include "cards/sd_card_model.h"
#include "files/file_util.h"
#include "jobs/model/rsync_response.h"
#include "platform/sd_card_platform.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace qorvin {

// How cards are looked for after a trigger: a few passes a short while apart rather than a
// permanent watch.
struct SdCardPollOptions {
    std::shared_ptr<SdCardPlatform> platform = systemSdCardPlatform();
    std::chrono::milliseconds period{2000};
    int passes = 5;
};

// Starts one poll and returns at once: `passes` passes, `period` apart (the first one `period`
// after the call). Each pass whose listing succeeds calls `callback` with the candidate
// identifiers, also when there are none; a failed listing calls nothing. When `context` is
// given, the poll stops with it.
void listenToMountedSdCards(std::function<void(QStringList)> callback,
                            const SdCardPollOptions &options = {}, QObject *context = nullptr);

// Listings and card queries of polls still waiting for their child processes: they run on
// after their poll's owner has gone and need the event loop to end.
int cardLookupsInFlight();

// One card query: the card behind `identifier`, or absent when it is not a usable card.
QCoro::Task<std::optional<SdCardInfo>>
getSdCardInfo(QString identifier,
              std::shared_ptr<SdCardPlatform> platform = systemSdCardPlatform());

// The cards behind `identifiers`, queried side by side, in identifier order; unusable ones are
// left out.
QCoro::Task<SdCardList>
getSdCardInfos(QStringList identifiers,
               std::shared_ptr<SdCardPlatform> platform = systemSdCardPlatform());

// The recordings of a card: regular files directly in `directory` whose names end with ".lmr"
// and do not begin with ".", in name order.
QList<FileReference> getCardRecordings(const QString &directory);

// Which entries getTotalFilesSize adds up.
enum class FilesOf {
    // The recordings of the directory (see getCardRecordings).
    recordings,
    // Every entry directly in the directory, hidden ones included.
    allEntries,
};

// The exact sum in bytes of the chosen entries, measured on a worker thread. A directory that
// cannot be read, or that has no such entry, gives 0.
QCoro::Task<qint64> getTotalFilesSize(QString directory, FilesOf which);

// Moves the card's recordings with rsync into a new staging directory of its own
// (<support>/qorvinFiles/<volumeUuid>/<time-based UUID>), removing each from the card once it
// has arrived. While rsync runs, `onProgress` hears every 250 ms what share of the recordings
// (0-100) has reached the staging directory; nothing is reported after the copy ends. Never
// throws: a failing tool, and a copy that could not start, are told in the response.
QCoro::Task<RsyncResponse> copyQorvinFilesToLocalStorage(SdCardInfo card,
                                                         std::function<void(int)> onProgress);

// Whether `card` is still inserted: its mount point is still a folder and the platform still
// lists a volume with its UUID mounted there. A listing that fails counts as still inserted,
// so only a card known to be gone is told as such.
QCoro::Task<bool> isCardStillInserted(SdCardInfo card, std::shared_ptr<SdCardPlatform> platform);

// The share of `total` bytes that `copied` bytes are, in whole percent (halves rounded up),
// capped at 0-100; 100 when there is nothing to copy.
int copyProgress(qint64 copied, qint64 total);

// `bytes` in decimal gigabytes with one significant digit, formatted like ECMAScript's
// toPrecision(1): "0", "0.3", "2", "1e+1", "5e-7".
QString asGb(qint64 bytes);

} // namespace qorvin
