/*
 * Runs the analysis over an export directory that already exists and reports how it ended. The
 * arguments and the path are checked first, then the setup is awaited, and the job taken from
 * JobsCubit is followed to its final state. That state decides both the closing event and the exit
 * status.
 */
#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "commands/job_progress.h"
#include "core/service_registry.h"
#include "event_output.h"
#include "jobs/analysis_job_cubit.h"
#include "jobs/jobs_cubit.h"
#include "orderly_stop.h"

#include <QFileInfo>

namespace qorvin::cli {

QCoro::Task<int> analyzeCommand(QStringList arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("EXPORT_DIR"),
                                 QStringLiteral("The export to analyse."));
    if (const std::optional<int> stop =
            parseCommandLine(commandNamed(QStringLiteral("analyze")), parser, arguments, {1, 1}))
        co_return *stop;
    arguments = parser.positionalArguments();
    const QFileInfo exportDir(arguments.first());
    // A mistyped path must not become a new export holding only markers.
    if (!exportDir.isDir())
        co_return failWith(QStringLiteral("Not an export directory: %1").arg(arguments.first()),
                           kUsageError);
    // The checks above return before this point, so a mistyped path ends the command without any
    // setup.
    co_await setupHeadless();
    const QStringList analysisArguments{exportDir.absoluteFilePath()};
    AnalysisJobCubit *job = ServiceRegistry::instance().get<JobsCubit>().analyze(analysisArguments);
    const JobState end =
        co_await followJob({QStringLiteral("analysis"), QStringLiteral("Analysing")}, job);
    // A stop by signal exits the way shells report it, 128 plus the signal number: SIGINT, number
    // 2, gives 130.
    if (!end.isCompleted())
        co_return failWith(jobFailureText(end), stopSignal() ? 128 + stopSignal() : kJobFailed,
                           {{QStringLiteral("exportDir"), exportDir.absoluteFilePath()}});
    emitEvent(CommandEvent::result(QStringLiteral("Analysed %1").arg(exportDir.absoluteFilePath()),
                                   {{QStringLiteral("exportDir"), exportDir.absoluteFilePath()}}));
    co_return kSuccess;
}

} // namespace qorvin::cli
