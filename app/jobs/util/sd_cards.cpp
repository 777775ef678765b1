#include "jobs/util/sd_cards.h"

#include "jobs/util/export_name.h"

#include <QDebug>
#include <QDir>
#include <QPointer>
#include <QTimer>

#include <vector>

namespace qorvin {

namespace {

int lookupsInFlight = 0;

// Counts a lookup while its coroutine frame lives.
struct LookupInFlight {
    LookupInFlight() { ++lookupsInFlight; }
    ~LookupInFlight() { --lookupsInFlight; }
    LookupInFlight(const LookupInFlight &) = delete;
    LookupInFlight &operator=(const LookupInFlight &) = delete;
};

QCoro::Task<> runPollPass(std::shared_ptr<SdCardPlatform> platform,
                          std::function<void(QStringList)> callback, QPointer<QObject> context,
                          bool hasContext) {
    // Still counted while the callback starts its card queries, so the count never drops to
    // nothing between the two.
    const LookupInFlight counted;
    QCoro::Task<std::optional<QStringList>> listing = platform->listCardIdentifiers();
    const std::optional<QStringList> identifiers = co_await listing;
    if (!identifiers || (hasContext && !context))
        co_return;
    callback(*identifiers);
}

} // namespace

int cardLookupsInFlight() {
    return lookupsInFlight;
}

void listenToMountedSdCards(std::function<void(QStringList)> callback,
                            const SdCardPollOptions &options, QObject *context) {
    qDebug().noquote() << "Connecting the card";
    auto *timer = new QTimer(context);
    timer->setInterval(options.period);
    auto tick = std::make_shared<int>(0);
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, tick, callback, guard, hasContext, options] {
                         if (++*tick >= options.passes) {
                             timer->stop();
                             timer->deleteLater();
                         }
                         runPollPass(options.platform, callback, guard, hasContext);
                     });
    timer->start();
}

QCoro::Task<std::optional<SdCardInfo>> getSdCardInfo(QString identifier,
                                                     std::shared_ptr<SdCardPlatform> platform) {
    QCoro::Task<std::optional<CardVolume>> reading = platform->readCardVolume(identifier);
    const std::optional<CardVolume> volume = co_await reading;
    std::optional<SdCardInfo> card;
    // The mount point goes to rsync and the UUID names a staging folder: a relative path could
    // be read as an option or a remote host, and the UUID must name one folder, as an export
    // name does.
    if (!volume || !QDir::isAbsolutePath(volume->mountPoint) ||
        exportNameProblem(volume->volumeUuid))
        co_return card;
    QCoro::Task<qint64> measuring = getTotalFilesSize(volume->mountPoint, FilesOf::recordings);
    const qint64 recordingsSize = co_await measuring;
    card = SdCardInfo{volume->volumeUuid, volume->diskSize, volume->volumeName, volume->mountPoint,
                      recordingsSize};
    co_return card;
}

QCoro::Task<SdCardList> getSdCardInfos(QStringList identifiers,
                                       std::shared_ptr<SdCardPlatform> platform) {
    const LookupInFlight counted;
    // Tasks start running when made, so making them all first lets the queries overlap.
    std::vector<QCoro::Task<std::optional<SdCardInfo>>> queries;
    queries.reserve(identifiers.size());
    for (const QString &identifier : identifiers)
        queries.push_back(getSdCardInfo(identifier, platform));
    SdCardList cards;
    for (auto &query : queries) {
        std::optional<SdCardInfo> card = co_await query;
        if (card)
            cards.append(*card);
    }
    co_return cards;
}

} // namespace qorvin
