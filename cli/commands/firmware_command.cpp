#include "cli_context.h"
#include "commands/all_recorders.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "commands/recorder_lookup.h"
#include "device/firmware/firmware_cubit.h"
#include "device/firmware/firmware_file.h"
#include "device/firmware/firmware_image_check.h"

#include <QFileInfo>

namespace qorvin::cli {

namespace {

bool endedWell(const FirmwareState &state) {
    return state.is<firmware_state::UpdateSuccess>() || state.is<firmware_state::RollbackSuccess>();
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
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("With --all: one JSON object per line."));
    parser.addOption(json);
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
    if ((parser.isSet(report) || parser.isSet(json)) && !parser.isSet(all))
        co_return usageError(command, QStringLiteral("--report and --json go with --all"));

    QString image;
    if (update) {
        const QFileInfo file(words.at(1));
        if (!hasFirmwareExtension(file.fileName())) {
            err() << "File is the wrong format. Please upload a .bin file." << Qt::endl;
            co_return kJobFailed;
        }
        if (!file.isFile()) {
            err() << "not a file: " << escapeField(words.at(1)) << Qt::endl;
            co_return kJobFailed;
        }
        const FirmwareImageProblem problem = checkFirmwareImage(file.absoluteFilePath());
        if (problem != FirmwareImageProblem::none) {
            err() << firmwareImageProblemText(problem) << Qt::endl;
            co_return kJobFailed;
        }
        image = file.absoluteFilePath();
    }
    if (parser.isSet(all)) {
        AllRecordersRun run;
        run.action = RecorderAction::update;
        run.image = image;
        run.transport = transport;
        run.json = parser.isSet(json);
        run.report = parser.value(report);
        co_return co_await runOnAllRecorders(run);
    }

    // The connection check and the sequence are one operation on the recorder.
    const RecorderLocking lock = keepFirstLock();
    const std::optional<QStringList> conn = co_await connectedRecorder(lock, transport);
    if (!conn)
        co_return kJobFailed;
    FirmwareCubitOptions options;
    options.lock = lock;
    options.transport = transport;
    FirmwareCubit cubit(options);
    QObject::connect(&cubit, &StateHolderBase::changed, &cubit,
                     [&cubit] { out() << escapeMessage(cubit.state().toString()) << Qt::endl; });
    QCoro::Task<> running =
        update ? cubit.startFirmwareUpdate(image, *conn) : cubit.startFirmwareRollback(*conn);
    co_await running;
    co_return endedWell(cubit.state()) ? kSuccess : kJobFailed;
}

} // namespace qorvin::cli
