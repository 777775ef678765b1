#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "event_output.h"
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
    // The failure is only noted inside the handlers: GCC 12 corrupts the coroutine frame when a
    // coroutine returns from within a catch block.
    QString failure;
    int code = kJobFailed;
    // Escaped for the terminal; JSON carries the name as it is.
    const QString shownPath = jsonOutput() ? path : escapeField(path);
    try {
        const FileFormat header(path);
        const QJsonObject fields = summarize(header, QFileInfo(path).size()).toJson();
        // Printed as an empty time the value would read as if it were missing.
        if (fields.value(QLatin1String("startTimeUtc")).toString().isEmpty())
            co_return failWith(
                QStringLiteral("%1: the start time (%2 ms since 1970) is out of range")
                    .arg(shownPath)
                    .arg(header.initialTimeMs()),
                kJobFailed, {{QStringLiteral("path"), path}});
        if (json) {
            printJsonDocument(QJsonDocument(fields).toJson(QJsonDocument::Compact));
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
        failure = shownPath + QStringLiteral(": ") + error.message();
    } catch (const EOFError &) {
        failure = shownPath + QStringLiteral(": the file ends inside the header");
    } catch (const FileSystemError &error) {
        failure = QString::fromUtf8(error.what());
        if (!QFileInfo::exists(path))
            code = kUsageError;
    }
    co_return failWith(failure, code, {{QStringLiteral("path"), path}});
}

} // namespace qorvin::cli
