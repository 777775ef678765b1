#include "cli_context.h"
#include "commands/all_recorders.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "commands/firmware_messages.h"
#include "commands/recorder_lookup.h"
#include "device/firmware/firmware_cubit.h"
#include "device/firmware/firmware_file.h"
#include "device/firmware/firmware_image_check.h"
#include "event_output.h"

#include <QFileInfo>

namespace qorvin::cli {

namespace {

bool endedWell(const FirmwareState &state) {
    return state.is<firmware_state::UpdateSuccess>() || state.is<firmware_state::RollbackSuccess>();
}

// An operation's steps as stages: each ends as the next begins, the upload's progress in bytes,
// every other step's in steps of the whole.
class FirmwareStages {
public:
    explicit FirmwareStages(QStringList steps)
        : steps_(std::move(steps)) {}

    void begin(const QString &step) {
        end(CommandEvent::StageStatus::done);
        current_ = step;
        emitEvent(CommandEvent::stageStarted(step, firmwareStepLabel(step)));
        const qsizetype index = steps_.indexOf(step);
        if (index >= 0 && step != u"upload")
            emitEvent(CommandEvent::progress(step, firmwareStepLabel(step), index, steps_.size(),
                                             CommandEvent::Unit::steps));
    }
    void uploaded(qint64 acknowledged, qint64 total) {
        if (current_ == u"upload")
            emitEvent(CommandEvent::progress(current_, firmwareStepLabel(current_), acknowledged,
                                             total, CommandEvent::Unit::bytes));
    }
    void end(CommandEvent::StageStatus status) {
        if (current_.isEmpty())
            return;
        if (status == CommandEvent::StageStatus::done && current_ == steps_.last())
            emitEvent(CommandEvent::progress(current_, firmwareStepLabel(current_), steps_.size(),
                                             steps_.size(), CommandEvent::Unit::steps));
        emitEvent(CommandEvent::stageEnded(current_, firmwareStepLabel(current_), status));
        current_.clear();
    }

private:
    QStringList steps_;
    QString current_;
};

QStringList stepsOf(bool update) {
    QStringList steps{QStringLiteral("list"),    QStringLiteral("test"),    QStringLiteral("reset"),
                      QStringLiteral("restart"), QStringLiteral("confirm"), QStringLiteral("time")};
    if (update)
        steps.prepend(QStringLiteral("upload"));
    return steps;
}

} // namespace

QCoro::Task<int> firmwareCommand(QStringList arguments) {
    const Command &command = commandNamed(QStringLiteral("firmware"));
    QCommandLineParser parser;
    const QCommandLineOption transportChoice = transportOption();
    parser.addOption(transportChoice);
    const QCommandLineOption all = allRecordersOption();
    parser.addOption(all);
    const QCommandLineOption report = reportOption();
    parser.addOption(report);
    if (const std::optional<int> stop = parseCommandLine(command, parser, arguments, {1, 2}))
        co_return *stop;
    const auto chosen = chosenTransport(parser, transportChoice);
    if (const QString *problem = std::get_if<QString>(&chosen))
        co_return usageError(command, *problem);
    const std::optional<RecorderTransport> transport =
        std::get<std::optional<RecorderTransport>>(chosen);
    const QStringList words = parser.positionalArguments();
    const QString action = words.first();
    const bool update = action == u"update";
    if (update && words.size() != 2)
        co_return usageError(command, QStringLiteral("update needs the image FILE"));
    if (!update && (action != u"rollback" || words.size() != 1))
        co_return usageError(command, QStringLiteral("unknown action: %1").arg(words.join(u' ')));
    if (parser.isSet(all) && !update)
        co_return usageError(command, QStringLiteral("--all goes with update only"));
    if (parser.isSet(report) && !parser.isSet(all))
        co_return usageError(command, QStringLiteral("--report goes with --all"));

    QString image;
    if (update) {
        const QFileInfo file(words.at(1));
        if (!file.exists())
            co_return failWith(QStringLiteral("No such file: %1").arg(words.at(1)), kUsageError);
        if (!hasFirmwareExtension(file.fileName()))
            co_return failWith(
                QStringLiteral("File is the wrong format. Please upload a .bin file."), kJobFailed);
        if (!file.isFile())
            co_return failWith(QStringLiteral("Not a file: %1").arg(words.at(1)), kUsageError);
        const FirmwareImageProblem problem = checkFirmwareImage(file.absoluteFilePath());
        if (problem != FirmwareImageProblem::none)
            co_return failWith(firmwareImageProblemText(problem), kJobFailed);
        image = file.absoluteFilePath();
    }
    if (parser.isSet(all)) {
        AllRecordersRun run;
        run.action = RecorderAction::update;
        run.image = image;
        run.transport = transport;
        run.report = parser.value(report);
        co_return co_await runOnAllRecorders(run);
    }

    // The connection check and the sequence are one operation on the recorder.
    const RecorderLocking lock = keepFirstLock();
    int lookupFailure = kNoRecorder;
    const std::optional<QStringList> conn =
        co_await connectedRecorder(lock, transport, &lookupFailure);
    if (!conn)
        co_return lookupFailure;
    FirmwareCubitOptions options;
    options.lock = lock;
    options.transport = transport;
    FirmwareCubit cubit(options);
    FirmwareStages stages(stepsOf(update));
    QObject::connect(&cubit, &FirmwareCubit::stepStarted, &cubit,
                     [&stages](const QString &step) { stages.begin(step); });
    QObject::connect(&cubit, &FirmwareCubit::uploadProgress, &cubit,
                     [&stages](qint64 done, qint64 total) { stages.uploaded(done, total); });
    QCoro::Task<> running =
        update ? cubit.startFirmwareUpdate(image, *conn) : cubit.startFirmwareRollback(*conn);
    co_await running;
    if (!endedWell(cubit.state())) {
        stages.end(CommandEvent::StageStatus::failed);
        const FirmwareFailure &failure = cubit.lastFailure();
        co_return failWith(
            firmwareFailureText(failure, !update), firmwareFailureCode(failure),
            {{QStringLiteral("step"), failure.step}, {QStringLiteral("detail"), failure.detail}});
    }
    stages.end(CommandEvent::StageStatus::done);
    const QString port = connectionPort(*conn);
    const QString summary =
        update ? QStringLiteral("Updated the recorder to %1").arg(QFileInfo(image).fileName())
               : QStringLiteral("Rolled the recorder back to its previous firmware");
    QJsonObject fields{{QStringLiteral("port"), port}};
    if (update)
        fields.insert(QStringLiteral("image"), image);
    emitEvent(CommandEvent::result(summary, fields));
    co_return kSuccess;
}

} // namespace qorvin::cli
