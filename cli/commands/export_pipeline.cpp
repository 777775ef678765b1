#include "commands/export_pipeline.h"

#include "cli_context.h"
#include "commands/commands.h"
#include "commands/job_progress.h"
#include "core/service_registry.h"
#include "jobs/analysis_job_cubit.h"
#include "jobs/extractor_cubit.h"
#include "jobs/jobs_cubit.h"
#include "store/directory_services.h"

namespace qorvin::cli {

QCoro::Task<int> extractThenAnalyse(ExtractorCubit *extraction, QString exportDir, bool analyse) {
    JobsCubit &jobs = ServiceRegistry::instance().get<JobsCubit>();
    jobs.runExtractionJob(extraction, exportDir);
    QCoro::Task<JobState> extracting = followJob(QStringLiteral("extraction"), extraction);
    const JobState extracted = co_await extracting;
    out() << "export: " << escapeField(exportDir) << Qt::endl;
    if (!extracted.isCompleted())
        co_return kJobFailed;

    if (!analyse || DirectoryService(exportDir).readDirectoryErrorLog(exportDir))
        co_return kSuccess;
    const QStringList analysisArguments{exportDir};
    AnalysisJobCubit *analysis = jobs.analyze(analysisArguments);
    QCoro::Task<JobState> analysing = followJob(QStringLiteral("analysis"), analysis);
    const JobState analysed = co_await analysing;
    co_return analysed.isCompleted() ? kSuccess : kJobFailed;
}

} // namespace qorvin::cli
