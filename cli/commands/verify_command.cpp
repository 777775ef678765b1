#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "event_output.h"
#include "provenance/export_verification.h"
#include "store/verification_record.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

namespace qorvin::cli {

namespace {

constexpr int kProgressPollMs = 250;

QJsonObject toJson(const QString &exportDir, const ExportVerification &verification) {
    QJsonArray recordings;
    for (const RecordingVerdict &verdict : verification.recordings)
        recordings.append(QJsonObject{{QStringLiteral("path"), verdict.path},
                                      {QStringLiteral("status"), toString(verdict.check)}});
    QJsonObject json{{QStringLiteral("exportDir"), exportDir},
                     {QStringLiteral("result"), verificationResultName(verification)},
                     {QStringLiteral("recordings"), recordings}};
    if (verification.outcome == ExportVerification::Outcome::invalidManifest)
        json[QStringLiteral("reason")] = verification.invalidReason;
    return json;
}

} // namespace

QCoro::Task<int> verifyCommand(QStringList arguments) {
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print JSON."));
    parser.addPositionalArgument(QStringLiteral("EXPORT_DIR"),
                                 QStringLiteral("The export to check."));
    if (const std::optional<int> stop =
            parseCommandLine(commandNamed(QStringLiteral("verify")), parser, arguments, {1, 1}))
        co_return *stop;
    const QString given = parser.positionalArguments().first();
    const QFileInfo exportDir(QDir::cleanPath(QFileInfo(given).absoluteFilePath()));
    if (!exportDir.isDir())
        co_return failWith(QStringLiteral("Not an export directory: %1").arg(given), kUsageError);
    // The check reads every recording: a stage with its progress on a terminal and in JSON.
    // Piped text stays the verdict lines alone, which scripts read.
    const bool staged = events().mode() != EventRenderer::Mode::plain;
    const QString stage = QStringLiteral("verify");
    const QString label = QStringLiteral("Checking the recordings against the manifest");
    VerificationProgress progress;
    // The check runs on a worker; its counters are read here a few times a second.
    QTimer poll;
    if (staged) {
        emitEvent(CommandEvent::stageStarted(stage, label));
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            const qint64 total = progress.filesTotal;
            if (total > 0)
                emitEvent(CommandEvent::progress(stage, label, progress.filesDone, total,
                                                 CommandEvent::Unit::steps));
        });
        poll.start(kProgressPollMs);
    }
    // Kept in the export, so the app's overview can tell when it was last checked.
    QCoro::Task<ExportVerification> checking =
        verifyAndRecord(exportDir.absoluteFilePath(), &progress);
    const ExportVerification verification = co_await checking;
    poll.stop();
    // Nothing vouches for an export without a manifest, so it does not pass either.
    const bool verified = verification.outcome == ExportVerification::Outcome::checked &&
                          !verification.hasDifferences();
    if (staged) {
        // The stage ends at its whole: every recording read.
        const qint64 count = progress.filesTotal;
        emitEvent(CommandEvent::progress(stage, label, count, count, CommandEvent::Unit::steps));
        emitEvent(CommandEvent::stageEnded(stage, label,
                                           verified ? CommandEvent::StageStatus::done
                                                    : CommandEvent::StageStatus::failed));
    }

    if (parser.isSet(jsonOption)) {
        const QJsonObject fields = toJson(exportDir.absoluteFilePath(), verification);
        if (verified)
            emitEvent(CommandEvent::result({}, fields));
        else
            failWith(verification.summary(), kJobFailed, fields);
    } else if (verification.outcome == ExportVerification::Outcome::checked) {
        for (const RecordingVerdict &verdict : verification.recordings)
            out() << toString(verdict.check) << '\t' << escapeField(verdict.path) << '\n';
        out().flush();
    } else {
        out() << escapeField(verification.summary()) << Qt::endl;
    }
    co_return verified ? kSuccess : kJobFailed;
}

} // namespace qorvin::cli
