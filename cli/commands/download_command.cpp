#include "cli_context.h"
#include "commands/commands.h"
#include "commands/job_progress.h"
#include "core/service_registry.h"
#include "jobs/downloader_cubit.h"
#include "jobs/jobs_cubit.h"

#include <QDir>
#include <QFileInfo>

namespace qorvin::cli {

QCoro::Task<int> downloadCommand(QStringList arguments) {
    const Command &command = commandNamed(QStringLiteral("download"));
    if (arguments.size() != 1 || arguments.first().startsWith(QStringLiteral("--")))
        co_return usageError(command,
                             arguments.isEmpty()
                                 ? QStringLiteral("missing EXPORT_DIR")
                                 : QStringLiteral("unexpected argument: ") + arguments.last());
    const QFileInfo exportDir(QDir::cleanPath(QFileInfo(arguments.first()).absoluteFilePath()));
    if (!exportDir.isDir()) {
        err() << "Not an export directory: " << arguments.first() << Qt::endl;
        co_return kJobFailed;
    }
    co_await setupHeadless();
    DownloaderCubit *job = ServiceRegistry::instance().get<JobsCubit>().download(
        exportDir.absoluteFilePath(), exportDir.fileName());
    const JobState end = co_await followJob(QStringLiteral("download"), job);
    if (!end.isCompleted())
        co_return kJobFailed;
    const auto &completed = std::get<job_state::Completed>(end.value());
    out() << "output: " << completed.outputDir.value_or(QString()) << "/output_"
          << exportDir.fileName() << Qt::endl;
    co_return kSuccess;
}

} // namespace qorvin::cli
