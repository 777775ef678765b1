#include "cli_context.h"
#include "commands/commands.h"
#include "core/service_registry.h"
#include "jobs/card_file_copier_job_cubit.h"
#include "jobs/job_wait.h"
#include "jobs/jobs_cubit.h"
#include "jobs/util/export_name.h"
#include "jobs/util/sd_cards.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qorvin::cli {

namespace {

QJsonObject toJson(const SdCardInfo &card) {
    return {
        {QStringLiteral("volumeName"), card.volumeName},
        {QStringLiteral("mountPoint"), card.mountPoint},
        {QStringLiteral("volumeUuid"), card.volumeUuid},
        {QStringLiteral("diskSize"), card.diskSize},
        {QStringLiteral("recordingsSize"), card.recordingsSize},
        {QStringLiteral("recordingsSizeGb"), asGb(card.recordingsSize)},
    };
}

// One look at the inserted cards (the app polls; a command looks once). Absent when the system
// tool could not list them.
QCoro::Task<std::optional<SdCardList>> lookForCards() {
    const std::shared_ptr<SdCardPlatform> platform = systemSdCardPlatform();
    QCoro::Task<std::optional<QStringList>> listing = platform->listCardIdentifiers();
    const std::optional<QStringList> identifiers = co_await listing;
    std::optional<SdCardList> cards;
    if (!identifiers) {
        err() << "qorvin: the SD cards could not be listed" << Qt::endl;
        co_return cards;
    }
    QCoro::Task<SdCardList> querying = getSdCardInfos(*identifiers, platform);
    cards = co_await querying;
    co_return cards;
}

QCoro::Task<int> listCards(bool json) {
    QCoro::Task<std::optional<SdCardList>> looking = lookForCards();
    const std::optional<SdCardList> cards = co_await looking;
    if (!cards)
        co_return kJobFailed;
    if (json) {
        QJsonArray array;
        for (const SdCardInfo &card : *cards)
            array.append(toJson(card));
        out() << QJsonDocument(array).toJson(QJsonDocument::Compact) << Qt::endl;
    } else {
        for (const SdCardInfo &card : *cards) {
            out() << escapeField(card.volumeName) << '\t' << escapeField(card.mountPoint) << '\t'
                  << escapeField(card.volumeUuid) << '\t' << escapeField(card.diskSize) << '\t'
                  << card.recordingsSize << '\t' << asGb(card.recordingsSize) << '\n';
        }
        out().flush();
    }
    co_return kSuccess;
}

// Prints one line per progress change until the job ends; gives its final state.
QCoro::Task<JobState> followCopy(CardFileCopierJobCubit *job) {
    QObject::connect(job, &StateHolderBase::changed, job, [job] {
        job->state().when<void>(
            [](const std::optional<QString> &) {}, [](const std::optional<QString> &) {}, [] {},
            [](int percentage) { out() << "copying: " << percentage << '%' << Qt::endl; });
    });
    QCoro::Task<JobState> ending = waitForEnd(job);
    JobState last = co_await ending;
    co_return last;
}

QCoro::Task<int> copyCard(const QString &volumeUuid) {
    co_await setupHeadless();
    QCoro::Task<std::optional<SdCardList>> looking = lookForCards();
    const std::optional<SdCardList> cards = co_await looking;
    if (!cards)
        co_return kJobFailed;
    const auto found = std::find_if(cards->begin(), cards->end(), [&](const SdCardInfo &card) {
        return card.volumeUuid == volumeUuid;
    });
    if (found == cards->end()) {
        err() << "qorvin: no SD card with volume UUID " << escapeField(volumeUuid) << Qt::endl;
        co_return kJobFailed;
    }
    if (found->recordingsSize < 1) {
        err() << "qorvin: no .lmr files found on " << escapeField(found->volumeName) << Qt::endl;
        co_return kJobFailed;
    }

    CardFileCopierJobCubit *job =
        ServiceRegistry::instance().get<JobsCubit>().copyCardFiles(*found);
    out() << "copying: 0%" << Qt::endl; // published before anyone could listen
    QCoro::Task<JobState> following = followCopy(job);
    const JobState last = co_await following;
    if (!last.isCompleted()) {
        const auto failure = std::get<job_state::Failed>(last.value()).error;
        err() << "qorvin: copy failed" << (failure ? ": " + *failure : QString()) << Qt::endl;
        co_return kJobFailed;
    }
    out() << "copied to: " << escapeField(*std::get<job_state::Completed>(last.value()).outputDir)
          << Qt::endl;
    co_return kSuccess;
}

} // namespace

QCoro::Task<int> cardsCommand(QStringList arguments) {
    const Command &command = commandNamed(QStringLiteral("cards"));
    const bool json = takeFlag(arguments, QStringLiteral("--json"));
    if (arguments.isEmpty()) {
        QCoro::Task<int> listing = listCards(json);
        const int status = co_await listing;
        co_return status;
    }
    if (arguments.first() != u"copy" || json)
        co_return usageError(command, QStringLiteral("unexpected argument: ") +
                                          (json ? QStringLiteral("--json") : arguments.first()));
    arguments.removeFirst();
    if (arguments.size() != 1)
        co_return usageError(command, arguments.isEmpty()
                                          ? QStringLiteral("missing VOLUME_UUID")
                                          : QStringLiteral("unexpected argument: ") + arguments[1]);
    QCoro::Task<int> copying = copyCard(arguments.first());
    const int status = co_await copying;
    co_return status;
}

} // namespace qorvin::cli
