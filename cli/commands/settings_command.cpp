#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "core/preference_store.h"
#include "device/recorder/recorder_transport.h"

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
            {QStringLiteral("recorderTransport"),
             recorderTransportName(configuredRecorderTransport())},
        };
        out() << QJsonDocument(object).toJson(QJsonDocument::Compact) << Qt::endl;
        return;
    }
    out() << "language: " << escapeField(state.languageCode) << '\n'
          << "local-analysis: " << (state.localAnalysisEnabled ? "true" : "false") << '\n'
          << "analysis-binary: " << escapeField(state.analysisBinaryPath.value_or(QString()))
          << '\n'
          << "downloads: " << escapeField(state.downloadDirectoryPath.value_or(QString())) << '\n'
          << "recorder-transport: " << recorderTransportName(configuredRecorderTransport())
          << Qt::endl;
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

// How the recorder is reached: its own preference, not one of the settings screen's.
int setRecorderTransport(const QString &value) {
    if (!parseRecorderTransport(value))
        return usageError(settingsUsage(),
                          QStringLiteral("recorder-transport is auto, mcumgr or native, not: ") +
                              value);
    try {
        PreferenceStore().setString(QString::fromLatin1(kRecorderTransportKey), value);
    } catch (const PreferenceStoreError &error) {
        err() << escapeMessage(QString::fromUtf8(error.what())) << Qt::endl;
        return kJobFailed;
    }
    return kSuccess;
}

QCoro::Task<int> setSetting(SettingsCubit &settings, const QString &name, const QString &value) {
    if (name == u"recorder-transport")
        co_return setRecorderTransport(value);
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
    if (name == u"analysis-binary") {
        const QFileInfo program(path);
        if (!program.exists() || program.isDir()) {
            err() << "qorvin: not a program file: " << escapeField(path)
                  << (program.isDir() ? " (it is a folder)" : " (no such file)") << Qt::endl;
            co_return kJobFailed;
        }
    }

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
        err() << escapeMessage(failure) << Qt::endl;
        co_return kJobFailed;
    }
    co_return kSuccess;
}

QCoro::Task<int> unsetSetting(SettingsCubit &settings, const QString &name) {
    if (name != u"analysis-binary")
        co_return usageError(settingsUsage(), QStringLiteral("only analysis-binary can be unset"));
    QString failure;
    try {
        co_await settings.clearAnalysisBinaryPath();
    } catch (const PreferenceStoreError &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isEmpty()) {
        err() << escapeMessage(failure) << Qt::endl;
        co_return kJobFailed;
    }
    co_return kSuccess;
}

} // namespace

QCoro::Task<int> settingsCommand(QStringList arguments) {
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print JSON."));
    parser.addPositionalArgument(QStringLiteral("set"),
                                 QStringLiteral("set SETTING VALUE changes a setting; unset "
                                                "analysis-binary returns to the default tool."),
                                 QStringLiteral("[set SETTING VALUE | unset SETTING]"));
    if (const std::optional<int> stop =
            parseCommandLine(settingsUsage(), parser, arguments, {0, 3}))
        co_return *stop;
    const bool json = parser.isSet(jsonOption);
    arguments = parser.positionalArguments();
    const bool set = !arguments.isEmpty() && arguments.first() == u"set";
    const bool unset = !arguments.isEmpty() && arguments.first() == u"unset";
    if (!arguments.isEmpty() && !set && !unset)
        co_return usageError(settingsUsage(),
                             QStringLiteral("unexpected argument: ") + arguments.first());
    if (set && arguments.size() != 3)
        co_return usageError(settingsUsage(), QStringLiteral("set takes a setting and a value"));
    if (unset && arguments.size() != 2)
        co_return usageError(settingsUsage(), QStringLiteral("unset takes a setting"));

    HeadlessContext *context = co_await setupHeadless();
    SettingsCubit &settings = context->settings();
    if (arguments.isEmpty()) {
        printSettings(settings.state(), json);
        co_return kSuccess;
    }
    if (unset)
        co_return co_await unsetSetting(settings, arguments[1]);
    co_return co_await setSetting(settings, arguments[1], arguments[2]);
}

} // namespace qorvin::cli
