#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "commands/export_pipeline.h"
#include "core/service_registry.h"
#include "event_output.h"
#include "jobs/extractor_cubit.h"
#include "jobs/jobs_cubit.h"
#include "jobs/util/export_name.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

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

// The bytes of the regular files directly in `dir` (hidden ones too: copies in progress).
qint64 bytesIn(const QString &dir) {
    qint64 total = 0;
    for (const QFileInfo &file : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden))
        total += file.size();
    return total;
}

// What the import brings in, as far as it can be told without reading an archive.
qint64 bytesToImport(const ImportRequest &request) {
    qint64 total = 0;
    if (request.filePaths) {
        for (const QString &file : *request.filePaths)
            total += QFileInfo(file).size();
    }
    if (request.sourceDirectory)
        total += bytesIn(*request.sourceDirectory);
    return total;
}

struct ImportOptions {
    QCommandLineOption dir{QStringLiteral("dir"),
                           QStringLiteral("Move the recordings of a card-copy folder DIR."),
                           QStringLiteral("DIR")};
    QCommandLineOption zip{QStringLiteral("zip"),
                           QStringLiteral("Unpack the top-level entries of the ZIP archive FILE."),
                           QStringLiteral("FILE")};
    QCommandLineOption noAnalysis{QStringLiteral("no-analysis"),
                                  QStringLiteral("Do not run the analysis program afterwards.")};
};

// The request from the parsed arguments, or the problem with them.
std::variant<ImportRequest, QString> requestFrom(const QCommandLineParser &parser,
                                                 const ImportOptions &options) {
    ImportRequest request;
    request.analysis = !parser.isSet(options.noAnalysis);
    QStringList positional = parser.positionalArguments();
    request.name = positional.takeFirst();
    const QStringList dirs = parser.values(options.dir);
    const QStringList zips = parser.values(options.zip);
    const int sources = int(dirs.size()) + int(zips.size()) + (positional.isEmpty() ? 0 : 1);
    if (sources != 1)
        return QStringLiteral("give one of --dir, --zip or files");
    if (!dirs.isEmpty())
        request.sourceDirectory = absolute(dirs.first());
    if (!zips.isEmpty())
        request.archivePath = absolute(zips.first());
    if (!positional.isEmpty()) {
        QStringList files;
        for (const QString &file : positional)
            files.append(absolute(file));
        request.filePaths = files;
    }
    return request;
}

// The first source that is not there, named for the message; nothing when all are.
std::optional<QString> missingSource(const ImportRequest &request) {
    if (request.sourceDirectory && !QFileInfo(*request.sourceDirectory).isDir())
        return QStringLiteral("No such folder: %1").arg(*request.sourceDirectory);
    if (request.archivePath && !QFileInfo::exists(*request.archivePath))
        return QStringLiteral("No such file: %1").arg(*request.archivePath);
    if (request.filePaths) {
        for (const QString &file : *request.filePaths) {
            if (!QFileInfo::exists(file))
                return QStringLiteral("No such file: %1").arg(file);
        }
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<int> importCommand(QStringList arguments) {
    const Command &command = commandNamed(QStringLiteral("import"));
    QCommandLineParser parser;
    const ImportOptions options;
    parser.addOptions({options.dir, options.zip, options.noAnalysis});
    parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The export's name."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Files to copy in."),
                                 QStringLiteral("[FILE...]"));
    if (const std::optional<int> stop = parseCommandLine(
            command, parser, arguments, {1, std::numeric_limits<qsizetype>::max()}))
        co_return *stop;
    const auto parsed = requestFrom(parser, options);
    if (const QString *problem = std::get_if<QString>(&parsed))
        co_return usageError(command, *problem);
    const ImportRequest request = std::get<ImportRequest>(parsed);
    // Checked before anything is written: the name must name one directory inside its date.
    if (const std::optional<QString> problem = newExportNameProblem(request.name))
        co_return usageError(command, *problem);
    // A mistyped source is a usage error, and must not leave an empty export behind.
    if (const std::optional<QString> missing = missingSource(request))
        co_return failWith(*missing, kUsageError);

    co_await setupHeadless();
    ExtractorCubit *extraction = ServiceRegistry::instance().get<JobsCubit>().createExtractionJob();
    extraction->setSourceDirectory(request.sourceDirectory);
    extraction->setArchivePath(request.archivePath);
    extraction->setFilePaths(request.filePaths);
    const QString exportDir = todaysExportDir(request.name);
    EarlierResult earlier;
    noteExistingExport(request.name, earlier);
    // An archive's size says little about what it unpacks to: its import shows its stages only.
    const qint64 total = request.archivePath ? 0 : bytesToImport(request);
    QCoro::Task<int> importing =
        extractThenAnalyse(extraction, exportDir, request.analysis, total, std::move(earlier),
                           [exportDir] { return bytesIn(exportDir); });
    const int status = co_await importing;
    co_return status;
}

} // namespace qorvin::cli
