#include "cli_context.h"
#include "commands/commands.h"
#include "core/preference_store.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace qorvin::cli {

namespace {

const Command &settingsUsage() {
    return commandNamed(QStringLiteral("settings"));
}

QJsonValue optionalJson(const std::optional<QString> &text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

void printSettings(const SettingsState &state, bool json) {
    if (json) {
        const QJsonObject object{
            {QStringLiteral("languageCode"), state.languageCode},
            {QStringLiteral("localAnalysisEnabled"), state.localAnalysisEnabled},
            {QStringLiteral("analysisBinaryPath"), optionalJson(state.analysisBinaryPath)},
            {QStringLiteral("downloadDirectoryPath"), optionalJson(state.downloadDirectoryPath)},
        };
        out() << QJsonDocument(object).toJson(QJsonDocument::Compact) << Qt::endl;
        return;
    }
    out() << "language: " << state.languageCode << '\n'
          << "local-analysis: " << (state.localAnalysisEnabled ? "true" : "false") << '\n'
          << "analysis-binary: " << state.analysisBinaryPath.value_or(QString()) << '\n'
          << "downloads: " << state.downloadDirectoryPath.value_or(QString()) << Qt::endl;
}

// "de_CH" and the like; anything else is a usage error rather than a silently different locale.
std::optional<QLocale> parseLocale(const QString &code) {
    static const QRegularExpression shape(QStringLiteral("^[a-z]{2,3}_[A-Z]{2}$"));
    if (!shape.match(code).hasMatch())
        return std::nullopt;
    const QLocale locale(code);
    if (SettingsCubit::localeName(locale) != code)
        return std::nullopt;
    return locale;
}

QCoro::Task<int> setSetting(SettingsCubit &settings, const QString &name, const QString &value) {
    if (name != u"language" && name != u"analysis-binary" && name != u"downloads")
        co_return usageError(settingsUsage(), QStringLiteral("unknown setting: ") + name);
    std::optional<QLocale> locale;
    if (name == u"language") {
        locale = parseLocale(value);
        if (!locale)
            co_return usageError(settingsUsage(),
                                 QStringLiteral("not a known locale (like en_AU): ") + value);
    } else if (value.isEmpty()) {
        co_return usageError(settingsUsage(), QStringLiteral("the path is empty"));
    }
    const QString path = QDir::cleanPath(QFileInfo(value).absoluteFilePath());

    // The failure is only noted inside the handler: GCC 12 corrupts the coroutine frame when a
    // coroutine returns from within a catch block.
    QString failure;
    try {
        if (locale)
            co_await settings.setLocale(*locale);
        else if (name == u"analysis-binary")
            co_await settings.setAnalysisBinaryPath(path);
        else
            co_await settings.setDownloadsDirectoryPath(path);
    } catch (const PreferenceStoreError &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isEmpty()) {
        err() << failure << Qt::endl;
        co_return kJobFailed;
    }
    co_return kSuccess;
}

} // namespace

QCoro::Task<int> settingsCommand(QStringList arguments) {
    const bool json = takeFlag(arguments, QStringLiteral("--json"));
    if (!arguments.isEmpty() && arguments.first() != u"set")
        co_return usageError(settingsUsage(),
                             QStringLiteral("unexpected argument: ") + arguments.first());
    if (!arguments.isEmpty() && arguments.size() != 3)
        co_return usageError(settingsUsage(), QStringLiteral("set takes a setting and a value"));

    HeadlessContext *context = co_await setupHeadless();
    SettingsCubit &settings = context->settings();
    if (arguments.isEmpty()) {
        printSettings(settings.state(), json);
        co_return kSuccess;
    }
    co_return co_await setSetting(settings, arguments[1], arguments[2]);
}

} // namespace qorvin::cli
