#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "core/app_paths.h"
#include "files/file_system_error.h"
#include "store/directory_services.h"
#include "store/export_removal.h"

#include <QDir>

#include <cstdio>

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

void printText(const DirectoryMap &map) {
    for (const auto &[date, exports] : map.directories) {
        for (const auto &[name, data] : exports) {
            out() << escapeField(date) << '\t' << escapeField(name) << '\t'
                  << processingStateName(data.state);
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
    if (const std::optional<QString> problem =
            storedExportProblem(exportDir, AppPaths::dataRoot())) {
        err() << "qorvin: " << escapeMessage(*problem) << Qt::endl;
        co_return kJobFailed;
    }
    try {
        co_await removeExport(exportDir);
    } catch (const FileSystemError &error) {
        err() << "qorvin: " << escapeMessage(QString::fromUtf8(error.what())) << Qt::endl;
        co_return kJobFailed;
    }
    out() << "removed: " << escapeField(exportDir) << Qt::endl;
    co_return kSuccess;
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
    if (!failure.isEmpty()) {
        err() << escapeMessage(failure) << Qt::endl;
        co_return kJobFailed;
    }
    if (json) {
        const QByteArray text = toJson(map);
        out().flush();
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
        std::fflush(stdout);
    } else
        printText(map);
    co_return kSuccess;
}

} // namespace qorvin::cli
