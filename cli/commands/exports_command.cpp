#include "cli_context.h"
#include "commands/commands.h"
#include "core/app_paths.h"
#include "filemanagement/models/directory_services.h"
#include "jobs/util/file_system_error.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qorvin::cli {

namespace {

QJsonDocument toJson(const DirectoryMap &map) {
    QJsonArray dates;
    for (const auto &[date, exports] : map.directories) {
        QJsonArray exportArray;
        for (const auto &[name, data] : exports) {
            exportArray.append(QJsonObject{
                {QStringLiteral("name"), name},
                {QStringLiteral("path"), data.path},
                {QStringLiteral("status"), processingStateName(data.state)},
                {QStringLiteral("errorLog"),
                 data.errorLog ? QJsonValue(*data.errorLog) : QJsonValue(QJsonValue::Null)},
            });
        }
        dates.append(
            QJsonObject{{QStringLiteral("date"), date}, {QStringLiteral("exports"), exportArray}});
    }
    return QJsonDocument(dates);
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

} // namespace

QCoro::Task<int> exportsCommand(QStringList arguments) {
    const bool json = takeFlag(arguments, QStringLiteral("--json"));
    if (!arguments.isEmpty())
        co_return usageError(commandNamed(QStringLiteral("exports")),
                             QStringLiteral("unexpected argument: ") + arguments.first());

    // A store that was never created holds no exports; listing it must not create it.
    const QString root = AppPaths::dataRoot();
    DirectoryMap map;
    if (QDir(root).exists()) {
        try {
            map = DirectoryService(root).getPatientDirectories();
        } catch (const FileSystemError &error) {
            err() << QString::fromUtf8(error.what()) << Qt::endl;
            co_return kJobFailed;
        }
    }
    if (json)
        out() << toJson(map).toJson(QJsonDocument::Compact) << Qt::endl;
    else
        printText(map);
    co_return kSuccess;
}

} // namespace qorvin::cli
