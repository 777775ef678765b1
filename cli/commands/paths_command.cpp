#include "cli_auth.h"
#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "core/app_paths.h"
#include "event_output.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>
#include <vector>

namespace qorvin::cli {

QCoro::Task<int> pathsCommand(QStringList arguments) {
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print JSON."));
    if (const std::optional<int> stop =
            parseCommandLine(commandNamed(QStringLiteral("paths")), parser, arguments, {}))
        co_return *stop;
    const bool json = parser.isSet(jsonOption);

    HeadlessContext *context = co_await setupHeadless();
    const SettingsState &settings = context->settings().state();
    const std::vector<std::pair<QString, QString>> paths{
        {QStringLiteral("supportDir"), AppPaths::supportDir()},
        {QStringLiteral("dataRoot"), AppPaths::dataRoot()},
        {QStringLiteral("downloads"),
         settings.downloadDirectoryPath.value_or(AppPaths::systemDownloadsDir())},
        {QStringLiteral("toolsDir"), AppPaths::toolsDir()},
        {QStringLiteral("settingsFile"), AppPaths::settingsFile()},
        {QStringLiteral("logFile"), AppPaths::logFile()},
        {QStringLiteral("configFile"), QFileInfo(envPath()).absoluteFilePath()},
    };

    if (json) {
        QJsonObject object;
        for (const auto &[key, path] : paths)
            object.insert(key, path);
        printJsonDocument(QJsonDocument(object).toJson(QJsonDocument::Compact));
    } else {
        for (const auto &[key, path] : paths)
            out() << key << ": " << escapeField(path) << '\n';
        out().flush();
    }
    co_return kSuccess;
}

} // namespace qorvin::cli
