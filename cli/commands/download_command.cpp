#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "commands/job_progress.h"
#include "core/service_registry.h"
#include "jobs/downloader_cubit.h"
#include "jobs/jobs_cubit.h"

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
    if (!exportDir.isDir()) {
        err() << "Not an export directory: " << escapeField(arguments.first()) << Qt::endl;
        co_return kJobFailed;
    }
    co_await setupHeadless();
    DownloaderCubit *job = ServiceRegistry::instance().get<JobsCubit>().download(
        exportDir.absoluteFilePath(), exportDir.fileName());
    const JobState end = co_await followJob(QStringLiteral("download"), job);
    if (!end.isCompleted())
        co_return kJobFailed;
    const auto &completed = std::get<job_state::Completed>(end.value());
    out() << "output: "
          << escapeField(completed.outputDir.value_or(QString()) + QStringLiteral("/output_") +
                         exportDir.fileName())
          << Qt::endl;
    co_return kSuccess;
}

} // namespace qorvin::cli
