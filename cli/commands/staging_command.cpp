/*
 * Lists the staging copies under the staging root, as a JSON array or as one tab-separated line
 * each, with the same five fields in both forms. Without any copies the JSON form prints an empty
 * array and the text form prints nothing, and both count as success.
 */
#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "core/app_paths.h"
#include "event_output.h"
#include "store/staging_directories.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qorvin::cli {

QCoro::Task<int> stagingCommand(QStringList arguments) {
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print JSON."));
    if (const std::optional<int> stop =
            parseCommandLine(commandNamed(QStringLiteral("staging")), parser, arguments, {}))
        co_return *stop;

    const QList<StagingDirectory> copies = listStagingDirectories(AppPaths::stagingRoot());
    if (parser.isSet(jsonOption)) {
        QJsonArray array;
        for (const StagingDirectory &copy : copies) {
            // The time is turned into UTC and given in whole seconds, as in the text form, so both
            // outputs show the same value.
            array.append(QJsonObject{
                {QStringLiteral("path"), copy.path},
                {QStringLiteral("volumeUuid"), copy.volumeUuid},
                {QStringLiteral("copiedAt"), copy.copiedAt.toUTC().toString(Qt::ISODate)},
                {QStringLiteral("recordings"), copy.recordings},
                {QStringLiteral("size"), copy.size},
            });
        }
        printJsonDocument(QJsonDocument(array).toJson(QJsonDocument::Compact));
        co_return kSuccess;
    }
    for (const StagingDirectory &copy : copies) {
        // The columns have no headings, so a reader knows them by position alone; changing their
        // order changes what a script reads.
        out() << escapeField(copy.path) << '\t' << escapeField(copy.volumeUuid) << '\t'
              << copy.copiedAt.toUTC().toString(Qt::ISODate) << '\t' << copy.recordings << '\t'
              << copy.size << '\n';
    }
    // Flushed once after the loop instead of after each line.
    out().flush();
    co_return kSuccess;
}

} // namespace qorvin::cli
