/*
 * Lists the inserted SD cards, or moves the recordings of one card into a staging directory and,
 * with --import, on into an export that is then analysed. cardsCommand settles the usage and hands
 * over to listCards or copyCard, which both find the cards through lookForCards. copyCard goes on
 * to importCopy when an export name was given. What the copy left in staging is gathered in an
 * EarlierResult, which goes into the copy's failure report, its result event or the import.
 */
#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "commands/export_pipeline.h"
#include "commands/job_progress.h"
#include "core/service_registry.h"
#include "event_output.h"
#include "files/file_util.h"
#include "jobs/card_file_copier_job_cubit.h"
#include "jobs/extractor_cubit.h"
#include "jobs/jobs_cubit.h"
#include "jobs/util/export_name.h"
#include "jobs/util/sd_cards.h"
#include "orderly_stop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qorvin::cli {

namespace {

// The size of the recordings goes out twice, as the plain number and as converted by asGb, so a
// reader can calculate with one and display the other.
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
    // Held for the whole coroutine, since the same platform object serves both the listing and the
    // query that follows it.
    const std::shared_ptr<SdCardPlatform> platform = systemSdCardPlatform();
    QCoro::Task<std::optional<QStringList>> listing = platform->listCardIdentifiers();
    const std::optional<QStringList> identifiers = co_await listing;
    std::optional<SdCardList> cards;
    // An absent list means the listing failed, and it is reported here so that callers need only
    // stop. An empty list is no failure and goes on to the query.
    if (!identifiers) {
        failWith(QStringLiteral("The SD cards could not be listed (QORVIN_VERBOSE=1 shows why)."),
                 kJobFailed);
        co_return cards;
    }
    QCoro::Task<SdCardList> querying = getSdCardInfos(*identifiers, platform);
    cards = co_await querying;
    co_return cards;
}

// With no cards in the list this prints [] as JSON or nothing as text, and still exits with
// kSuccess.
QCoro::Task<int> listCards(bool json) {
    QCoro::Task<std::optional<SdCardList>> looking = lookForCards();
    const std::optional<SdCardList> cards = co_await looking;
    if (!cards)
        co_return kJobFailed;
    if (json) {
        QJsonArray array;
        for (const SdCardInfo &card : *cards)
            array.append(toJson(card));
        printJsonDocument(QJsonDocument(array).toJson(QJsonDocument::Compact));
    } else {
        // Six tab-separated columns without a heading: volume name, mount point, UUID, disk size,
        // recordings size and the same in GB. Scripts that read them by position depend on this
        // order.
        for (const SdCardInfo &card : *cards) {
            out() << escapeField(card.volumeName) << '\t' << escapeField(card.mountPoint) << '\t'
                  << escapeField(card.volumeUuid) << '\t' << escapeField(card.diskSize) << '\t'
                  << card.recordingsSize << '\t' << asGb(card.recordingsSize) << '\n';
        }
        out().flush();
    }
    co_return kSuccess;
}

// Gathers the copied recordings into the export data/<today>/<exportName> and analyses it, as
// the app does once the user has named the copy.
QCoro::Task<int> importCopy(QString stagingDir, QString exportName, EarlierResult copied) {
    ExtractorCubit *extraction = ServiceRegistry::instance().get<JobsCubit>().createExtractionJob();
    // The source has to be set before extractThenAnalyse takes over the job.
    extraction->setSourceDirectory(stagingDir);
    // Comes before the std::move below, while copied still holds the staging details; after that
    // move it must not be read again.
    noteExistingExport(exportName, copied);
    QCoro::Task<int> importing =
        extractThenAnalyse(extraction, todaysExportDir(exportName), true, 0, std::move(copied));
    const int status = co_await importing;
    co_return status;
}

// The parameters are taken by value because the coroutine suspends: a reference to a caller's
// temporary could dangle by the time it resumes.
QCoro::Task<int> copyCard(QString volumeUuid, std::optional<QString> exportName) {
    co_await setupHeadless();
    QCoro::Task<std::optional<SdCardList>> looking = lookForCards();
    const std::optional<SdCardList> cards = co_await looking;
    if (!cards)
        co_return kJobFailed;
    // The card is looked up again by its UUID in a fresh list, so one removed since the user ran
    // the listing is refused here. If two cards shared a UUID, the first would be taken.
    const auto found = std::find_if(cards->begin(), cards->end(), [&](const SdCardInfo &card) {
        return card.volumeUuid == volumeUuid;
    });
    if (found == cards->end())
        co_return failWith(QStringLiteral("No SD card with volume UUID %1 is inserted (qorvin "
                                          "cards lists them).")
                               .arg(volumeUuid),
                           kUsageError);
    // As in the app, which offers no copy for such a card.
    if (found->recordingsSize < 1)
        co_return failWith(QStringLiteral("No .lmr files found on %1.").arg(found->volumeName),
                           kJobFailed);

    // The iterator found points into cards, which lives in the coroutine's frame, so it stays
    // valid across the awaits below.
    CardFileCopierJobCubit *job =
        ServiceRegistry::instance().get<JobsCubit>().copyCardFiles(*found);
    QCoro::Task<JobState> copying =
        followJob({QStringLiteral("copy"), QStringLiteral("Copying the card's recordings"),
                   found->recordingsSize},
                  job);
    const JobState copied = co_await copying;
    // Whatever rsync moved off the card waits there, also when the copy failed.
    EarlierResult result;
    const std::optional<QString> staged = job->stagingDirectory();
    // A copy that failed before its first file arrived leaves no file in staging, and the result
    // then names no directory.
    if (staged && !getFilesInDirectory(*staged).isEmpty()) {
        result.fields.insert(QStringLiteral("stagingDir"), *staged);
        result.lines << QStringLiteral("staging: ") + escapeField(*staged);
    }
    // The fields and lines gathered above go along with the failure, so a copy cut off halfway
    // still tells where the moved recordings are.
    if (!copied.isCompleted())
        co_return failWith(jobFailureText(copied), stopSignal() ? 128 + stopSignal() : kJobFailed,
                           result.fields, result.lines);
    // std::get relies on the isCompleted() check above; in another state it would throw
    // std::bad_variant_access.
    const QString stagingDir = *std::get<job_state::Completed>(copied.value()).outputDir;
    // Without --import the copy is the whole job and gets its result event here. Otherwise the
    // result is handed on to the import and no event is sent for the copy at this point.
    if (!exportName) {
        emitEvent(CommandEvent::result(
            QStringLiteral("Copied the recordings of %1 to %2").arg(found->volumeName, stagingDir),
            result.fields, result.lines));
        co_return kSuccess;
    }
    QCoro::Task<int> importing = importCopy(stagingDir, *exportName, std::move(result));
    const int status = co_await importing;
    co_return status;
}

} // namespace

// The parser lets through up to two positional arguments, and the checks below narrow that to none
// or exactly "copy VOLUME_UUID". "copy" alone is reported as a missing UUID, another first word as
// unexpected.
QCoro::Task<int> cardsCommand(QStringList arguments) {
    const Command &command = commandNamed(QStringLiteral("cards"));
    QCommandLineParser parser;
    // Used to ask the parser about the flag by name; parseCommandLine declares the --json that is
    // actually parsed.
    const QCommandLineOption jsonOption(
        QStringLiteral("json"),
        QStringLiteral("Print JSON: the list, or for a copy one object per event."));
    const QCommandLineOption importOption(
        QStringLiteral("import"),
        QStringLiteral(
            "After the copy, gather the recordings into the export NAME and analyse it."),
        QStringLiteral("NAME"));
    // Must be declared before parseCommandLine runs, or the parser would report --import as an
    // unknown option.
    parser.addOption(importOption);
    parser.addPositionalArgument(QStringLiteral("copy"),
                                 QStringLiteral("Copy the recordings of the card VOLUME_UUID."),
                                 QStringLiteral("[copy VOLUME_UUID]"));
    if (const std::optional<int> stop = parseCommandLine(command, parser, arguments, {0, 2}))
        co_return *stop;
    const bool json = parser.isSet(jsonOption);
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        // Refused rather than ignored, so nobody takes a plain listing for a finished import.
        if (parser.isSet(importOption))
            co_return usageError(command, QStringLiteral("--import goes with copy"));
        QCoro::Task<int> listing = listCards(json);
        const int status = co_await listing;
        co_return status;
    }
    if (positional.first() != u"copy")
        co_return usageError(command, QStringLiteral("unexpected argument: ") + positional.first());
    if (positional.size() != 2)
        co_return usageError(command, QStringLiteral("missing VOLUME_UUID"));

    // Stays empty without --import, which tells copyCard to stop after the copy.
    std::optional<QString> exportName;
    if (parser.isSet(importOption)) {
        exportName = parser.value(importOption);
        // Checked before anything moves: the name must name one directory inside its date.
        if (const std::optional<QString> problem = newExportNameProblem(*exportName))
            co_return usageError(command, *problem);
    }
    // Index 1 exists because the size was checked to be two above.
    QCoro::Task<int> copying = copyCard(positional.at(1), exportName);
    const int status = co_await copying;
    co_return status;
}

} // namespace qorvin::cli
