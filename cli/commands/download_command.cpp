#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "commands/job_progress.h"
#include "core/service_registry.h"
#include "event_output.h"
#include "jobs/downloader_cubit.h"
#include "jobs/jobs_cubit.h"
#include "orderly_stop.h"

#include <QDir>
#include <QFileInfo>

namespace qorvin::cli {

QCoro::Task<int> downloadCommand(QStringList arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("EXPORT_DIR"),
                                 QStringLiteral("The export to copy."));
    if (const std::optional<int> stop =
            parseCommandLine(commandNamed(QStringLiteral("download")), parser, arguments, {1, 1}))
        co_return *stop;
    arguments = parser.positionalArguments();
    const QFileInfo exportDir(QDir::cleanPath(QFileInfo(arguments.first()).absoluteFilePath()));
    if (!exportDir.isDir())
        co_return failWith(QStringLiteral("Not an export directory: %1").arg(arguments.first()),
                           kUsageError);
    co_await setupHeadless();
    DownloaderCubit *job = ServiceRegistry::instance().get<JobsCubit>().download(
        exportDir.absoluteFilePath(), exportDir.fileName());
    const JobState end = co_await followJob(
        {QStringLiteral("download"), QStringLiteral("Copying to downloads")}, job);
    if (!end.isCompleted())
        co_return failWith(jobFailureText(end), stopSignal() ? 128 + stopSignal() : kJobFailed);
    const auto &completed = std::get<job_state::Completed>(end.value());
    const QString output =
        completed.outputDir.value_or(QString()) + QStringLiteral("/output_") + exportDir.fileName();
    emitEvent(
        CommandEvent::result(QStringLiteral("Copied %1 to %2").arg(exportDir.fileName(), output),
                             {{QStringLiteral("exportDir"), exportDir.absoluteFilePath()},
                              {QStringLiteral("output"), output}},
                             {QStringLiteral("output: ") + escapeField(output)}));
    co_return kSuccess;
}

} // namespace qorvin::cli
