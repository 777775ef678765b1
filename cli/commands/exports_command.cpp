#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "core/app_paths.h"
#include "event_output.h"
#include "files/file_system_error.h"
#include "store/directory_services.h"
#include "store/export_removal.h"

#include <QDir>

namespace qorvin::cli {

namespace {

// JSON text of a string value. Written by hand because building a QJsonDocument for ten
// thousand exports costs more than scanning the store.
void appendJsonString(QByteArray &json, const QString &text) {
    json += '"';
    qsizetype plainStart = 0;
    // Plain runs are converted whole, so characters outside the basic plane stay intact.
    const auto flushPlain = [&](qsizetype end) {
        if (end > plainStart)
            json += QStringView(text).mid(plainStart, end - plainStart).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0x20 && unit != u'"' && unit != u'\\')
            continue;
        flushPlain(i);
        plainStart = i + 1;
        switch (unit) {
        case u'"':
            json += "\\\"";
            break;
        case u'\\':
            json += "\\\\";
            break;
        case u'\n':
            json += "\\n";
            break;
        case u'\r':
            json += "\\r";
            break;
        case u'\t':
            json += "\\t";
            break;
        default:
            json += QByteArray("\\u") + QByteArray::number(unit, 16).rightJustified(4, '0');
        }
    }
    flushPlain(text.size());
    json += '"';
}

QByteArray toJson(const DirectoryMap &map) {
    QByteArray json;
    json.reserve(256 * 1024);
    json += '[';
    bool firstDate = true;
    for (const auto &[date, exports] : map.directories) {
        json += firstDate ? "{\"date\":" : ",{\"date\":";
        firstDate = false;
        appendJsonString(json, date);
        json += ",\"exports\":[";
        bool firstExport = true;
        for (const auto &[name, data] : exports) {
            json += firstExport ? "{\"name\":" : ",{\"name\":";
            firstExport = false;
            appendJsonString(json, name);
            json += ",\"path\":";
            appendJsonString(json, data.path);
            json += ",\"status\":";
            appendJsonString(json, processingStateName(data.state));
            json += ",\"errorLog\":";
            if (data.errorLog)
                appendJsonString(json, *data.errorLog);
            else
                json += "null";
            json += '}';
        }
        json += "]}";
    }
    json += "]\n";
    return json;
}

// The status as the history's words say it; --json keeps the machine names.
QString statusWords(const DirectoryData &data) {
    switch (data.state) {
    case ProcessingState::allDone:
        return QStringLiteral("Completed");
    case ProcessingState::processingLmrFile:
        return QStringLiteral("Processing .lmr file");
    case ProcessingState::processingAnalysis:
        return QStringLiteral("Processing analysis");
    case ProcessingState::generatingReport:
        return QStringLiteral("Generating report");
    case ProcessingState::error:
        break;
    }
    return data.errorLog && data.errorLog->startsWith(QLatin1String("Interrupted:"))
               ? QStringLiteral("Interrupted")
               : QStringLiteral("Failed");
}

void printText(const DirectoryMap &map) {
    for (const auto &[date, exports] : map.directories) {
        for (const auto &[name, data] : exports) {
            out() << escapeField(date) << '\t' << escapeField(name) << '\t' << statusWords(data);
            if (data.errorLog)
                out() << '\t' << escapeField(*data.errorLog);
            out() << '\n';
        }
    }
    out().flush();
}

QCoro::Task<int> removeCommand(QStringList arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("EXPORT_DIR"), QStringLiteral("The export."));
    if (const std::optional<int> stop =
            parseCommandLine(commandNamed(QStringLiteral("exports")), parser, arguments, {1, 1}))
        co_return *stop;
    const QString exportDir = parser.positionalArguments().first();
    if (const std::optional<QString> problem = storedExportProblem(exportDir, AppPaths::dataRoot()))
        co_return commandFailed(*problem, kJobFailed, {{QStringLiteral("exportDir"), exportDir}});
    // Noted inside the handler only: returning from a catch block corrupts GCC 12's coroutine
    // frame.
    QString failure;
    try {
        co_await removeExport(exportDir);
    } catch (const FileSystemError &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isEmpty())
        co_return commandFailed(failure, kJobFailed, {{QStringLiteral("exportDir"), exportDir}});
    co_return commandSucceeded(QStringLiteral("removed: ") + escapeField(exportDir) + u'\n',
                               {{QStringLiteral("exportDir"), exportDir}});
}

} // namespace

QCoro::Task<int> exportsCommand(QStringList arguments) {
    if (!arguments.isEmpty() && arguments.first() == u"remove") {
        arguments.removeFirst();
        QCoro::Task<int> removing = removeCommand(arguments);
        const int status = co_await removing;
        co_return status;
    }
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print JSON."));
    if (const std::optional<int> stop =
            parseCommandLine(commandNamed(QStringLiteral("exports")), parser, arguments, {}))
        co_return *stop;
    const bool json = parser.isSet(jsonOption);

    // A store that was never created holds no exports; listing it must not create it.
    const QString root = AppPaths::dataRoot();
    DirectoryMap map;
    QString failure;
    if (QDir(root).exists()) {
        try {
            map = DirectoryService(root).getPatientDirectories();
        } catch (const FileSystemError &error) {
            failure = QString::fromUtf8(error.what());
        }
    }
    if (!failure.isEmpty())
        co_return failWith(failure, kJobFailed);
    if (json)
        printJsonDocument(toJson(map));
    else
        printText(map);
    co_return kSuccess;
}

} // namespace qorvin::cli
