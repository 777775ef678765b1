#include "commands/export_pipeline.h"

#include "cli_context.h"
#include "commands/job_progress.h"
#include "core/service_registry.h"
#include "event_output.h"
#include "jobs/analysis_job_cubit.h"
#include "jobs/extractor_cubit.h"
#include "jobs/jobs_cubit.h"
#include "jobs/util/export_name.h"
#include "orderly_stop.h"
#include "store/directory_services.h"
#include "utils/terminal_text.h"

namespace qorvin::cli {

namespace {

int failureCode() {
    return stopSignal() != 0 ? 128 + stopSignal() : int(kJobFailed);
}

} // namespace

void noteExistingExport(const QString &exportName, EarlierResult &earlier) {
    if (!todaysExportExists(exportName))
        return;
    err() << "qorvin: export " << escapeMessage(todaysExportDir(exportName))
          << " exists already; the files are added to it" << Qt::endl;
    earlier.fields.insert(QStringLiteral("addedToExisting"), true);
    earlier.lines << QStringLiteral("added to an existing export");
}

QCoro::Task<int> extractThenAnalyse(ExtractorCubit *extraction, QString exportDir, bool analyse,
                                    qint64 totalBytes, EarlierResult earlier,
                                    std::function<qint64()> bytesDone) {
    JobsCubit &jobs = ServiceRegistry::instance().get<JobsCubit>();
    jobs.runExtractionJob(extraction, exportDir);
    QCoro::Task<JobState> extracting =
        followJob({QStringLiteral("import"), QStringLiteral("Importing recordings"), totalBytes,
                   std::move(bytesDone)},
                  extraction);
    const JobState extracted = co_await extracting;
    earlier.fields.insert(QStringLiteral("exportDir"), exportDir);
    earlier.lines << QStringLiteral("export: ") + escapeField(exportDir);
    if (!extracted.isCompleted()) {
        co_return failWith(jobFailureText(extracted), failureCode(), earlier.fields, earlier.lines);
    }

    QString summary = QStringLiteral("Imported into %1").arg(exportDir);
    if (analyse && !DirectoryService(exportDir).readDirectoryErrorLog(exportDir)) {
        const QStringList analysisArguments{exportDir};
        AnalysisJobCubit *analysis = jobs.analyze(analysisArguments);
        QCoro::Task<JobState> analysing =
            followJob({QStringLiteral("analysis"), QStringLiteral("Analysing")}, analysis);
        const JobState analysed = co_await analysing;
        if (!analysed.isCompleted()) {
            co_return failWith(jobFailureText(analysed), failureCode(), earlier.fields,
                               earlier.lines);
        }
        summary = QStringLiteral("Imported and analysed into %1").arg(exportDir);
    }
    emitEvent(CommandEvent::result(summary, earlier.fields, earlier.lines));
    co_return kSuccess;
}

} // namespace qorvin::cli
