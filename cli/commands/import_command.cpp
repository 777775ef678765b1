#include "cli_context.h"
#include "commands/commands.h"
#include "commands/export_pipeline.h"
#include "core/service_registry.h"
#include "jobs/extractor_cubit.h"
#include "jobs/jobs_cubit.h"
#include "jobs/util/export_name.h"

#include <QFileInfo>

namespace qorvin::cli {

namespace {

struct ImportRequest {
    QString name;
    std::optional<QString> sourceDirectory;
    std::optional<QString> archivePath;
    std::optional<QStringList> filePaths;
    bool analysis = true;
};

QString absolute(const QString &path) {
    return QFileInfo(path).absoluteFilePath();
}

// The request, or the problem with the arguments.
std::variant<ImportRequest, QString> parse(QStringList arguments) {
    ImportRequest request;
    request.analysis = !takeFlag(arguments, QStringLiteral("--no-analysis"));
    if (arguments.isEmpty())
        return QStringLiteral("missing NAME");
    request.name = arguments.takeFirst();

    QStringList files;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        const bool dir = argument == u"--dir";
        if (dir || argument == u"--zip") {
            if (i + 1 >= arguments.size())
                return argument + QStringLiteral(" needs a path");
            if (request.sourceDirectory || request.archivePath)
                return QStringLiteral("give one of --dir, --zip or files");
            (dir ? request.sourceDirectory : request.archivePath) = absolute(arguments[++i]);
        } else if (argument.startsWith(QStringLiteral("--"))) {
            return QStringLiteral("unknown option: ") + argument;
        } else {
            files.append(absolute(argument));
        }
    }
    const int sources = (request.sourceDirectory ? 1 : 0) + (request.archivePath ? 1 : 0) +
                        (files.isEmpty() ? 0 : 1);
    if (sources != 1)
        return QStringLiteral("give one of --dir, --zip or files");
    if (!files.isEmpty())
        request.filePaths = files;
    return request;
}

} // namespace

QCoro::Task<int> importCommand(QStringList arguments) {
    const Command &command = commandNamed(QStringLiteral("import"));
    const auto parsed = parse(arguments);
    if (const QString *problem = std::get_if<QString>(&parsed))
        co_return usageError(command, *problem);
    const ImportRequest request = std::get<ImportRequest>(parsed);
    // Checked before anything is written: the name must name one directory inside its date.
    if (const std::optional<QString> problem = exportNameProblem(request.name))
        co_return usageError(command, *problem);

    co_await setupHeadless();
    ExtractorCubit *extraction = ServiceRegistry::instance().get<JobsCubit>().createExtractionJob();
    extraction->setSourceDirectory(request.sourceDirectory);
    extraction->setArchivePath(request.archivePath);
    extraction->setFilePaths(request.filePaths);
    QCoro::Task<int> importing =
        extractThenAnalyse(extraction, todaysExportDir(request.name), request.analysis);
    const int status = co_await importing;
    co_return status;
}

} // namespace qorvin::cli
