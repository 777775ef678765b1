#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "files/file_format.h"
#include "files/file_system_error.h"
#include "jobs/util/lmr_header_summary.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace qorvin::cli {

QCoro::Task<int> headerCommand(QStringList arguments) {
    const Command &command = commandNamed(QStringLiteral("header"));
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print JSON."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A .lmr recording."));
    if (const std::optional<int> stop = parseCommandLine(command, parser, arguments, {1, 1}))
        co_return *stop;
    const bool json = parser.isSet(jsonOption);
    const QString path = parser.positionalArguments().first();
    try {
        const FileFormat header(path);
        const QJsonObject fields = summarize(header, QFileInfo(path).size()).toJson();
        // Printed as an empty time the value would read as if it were missing.
        if (fields.value(QLatin1String("startTimeUtc")).toString().isEmpty()) {
            err() << escapeField(path) << ": the start time (" << header.initialTimeMs()
                  << " ms since 1970) is out of range" << Qt::endl;
            co_return kJobFailed;
        }
        if (json) {
            out() << QJsonDocument(fields).toJson(QJsonDocument::Compact) << Qt::endl;
        } else {
            // QJsonObject iterates by key; print in a fixed, readable order instead.
            for (const char *key :
                 {"magicNumber", "fileVersion", "startTimeUtc", "startTimeLocal", "cpuid",
                  "cpuIdLong", "cpuId", "softwareVersion", "payloadAddress", "payloadSize"})
                out() << key << ": "
                      << escapeField(fields.value(QLatin1String(key)).toVariant().toString())
                      << '\n';
            out().flush();
        }
        co_return kSuccess;
    } catch (const InvalidFileError &error) {
        err() << escapeField(path) << ": " << escapeMessage(error.message()) << Qt::endl;
    } catch (const EOFError &) {
        err() << escapeField(path) << ": the file ends inside the header" << Qt::endl;
    } catch (const FileSystemError &error) {
        err() << escapeMessage(QString::fromUtf8(error.what())) << Qt::endl;
    }
    co_return kJobFailed;
}

} // namespace qorvin::cli
