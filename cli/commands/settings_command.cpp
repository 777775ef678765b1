/*
 * Prints the settings or changes one of them, depending on the first positional argument.
 * settingsCommand checks the shape of the arguments before it sets up the headless context, then
 * hands over to printSettings, setSetting or unsetSetting. Changes go through the context's
 * SettingsCubit, except the recorder transport, which is written straight to a PreferenceStore.
 * Wrong arguments end as usage errors, and a store that cannot be written ends as a failed job.
 */
#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "core/preference_store.h"
#include "device/recorder/recorder_transport.h"
#include "event_output.h"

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

// An unset value becomes an explicit null, so the key stays in the JSON and differs from an empty
// string.
QJsonValue optionalJson(const std::optional<QString> &text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// Both forms ask configuredRecorderTransport() for the transport, since it does not come from the
// SettingsState passed in.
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
        printJsonDocument(QJsonDocument(object).toJson(QJsonDocument::Compact));
        return;
    }
    // An unset path prints as an empty value, so this form, unlike the JSON, does not tell unset
    // from empty. Qt::endl at the end also flushes the stream.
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
    // Two or three small letters, an underscore and two capitals: "de_CH" fits, while "de" and
    // "de-CH" do not.
    static const QRegularExpression shape(QStringLiteral("^[a-z]{2,3}_[A-Z]{2}$"));
    if (!shape.match(code).hasMatch())
        return std::nullopt;
    // QLocale does not fail on a code it does not know but falls back to another locale. Comparing
    // its name with the code catches that: "xx_YY" fits the shape, yet the locale made from it has
    // a different name.
    const QLocale locale(code);
    if (SettingsCubit::localeName(locale) != code)
        return std::nullopt;
    return locale;
}

// With --json, the result names the setting and the value it now has (null: the default).
int settingChanged(const QString &name, const std::optional<QString> &value) {
    return commandSucceeded(
        {}, {{QStringLiteral("setting"), name}, {QStringLiteral("value"), optionalJson(value)}});
}

// How the recorder is reached: its own preference, not one of the settings screen's.
int setRecorderTransport(const QString &value) {
    // Checked before the store is touched, so a wrong value leaves the earlier preference in
    // place.
    if (!parseRecorderTransport(value))
        return usageError(settingsUsage(),
                          QStringLiteral("recorder-transport is auto, mcumgr or native, not: ") +
                              value);
    try {
        // The text is stored as it was typed; the parse above only decides whether it is accepted.
        PreferenceStore().setString(QString::fromLatin1(kRecorderTransportKey), value);
    } catch (const PreferenceStoreError &error) {
        // Returning from the handler is possible here because this is a plain function, not a
        // coroutine like setSetting.
        return failWith(QString::fromUtf8(error.what()), kJobFailed);
    }
    return settingChanged(QStringLiteral("recorder-transport"), value);
}

// Checks the name, then the value, and writes only after both have passed. The transport leaves
// first because it needs neither a locale nor a path.
QCoro::Task<int> setSetting(SettingsCubit &settings, const QString &name, const QString &value) {
    if (name == u"recorder-transport")
        co_return setRecorderTransport(value);
    // An unknown name is reported before its value is looked at, so the user hears of the mistake
    // that matters first.
    if (name != u"language" && name != u"analysis-binary" && name != u"downloads")
        co_return usageError(settingsUsage(), QStringLiteral("unknown setting: ") + name);
    // Filled for the language alone; from here on a set locale also marks which setting is being
    // changed.
    std::optional<QLocale> locale;
    if (name == u"language") {
        locale = parseLocale(value);
        if (!locale)
            co_return usageError(settingsUsage(),
                                 QStringLiteral("not a known locale (like en_AU): ") + value);
    } else if (value.isEmpty()) {
        co_return usageError(settingsUsage(), QStringLiteral("the path is empty"));
    }
    // A relative path is resolved against the current directory, because a later run may start
    // elsewhere: "bin/../tool" given in /home/user is kept as "/home/user/tool".
    const QString path = QDir::cleanPath(QFileInfo(value).absoluteFilePath());
    if (name == u"analysis-binary") {
        // Only the analysis program has to exist already; a downloads path is passed on without a
        // look at the disk. isDir() is false for a path that does not exist, which is how the
        // message picks between its two endings.
        const QFileInfo program(path);
        if (!program.exists() || program.isDir()) {
            co_return commandFailed(QStringLiteral("not a program file: ") + path +
                                        (program.isDir() ? QStringLiteral(" (it is a folder)")
                                                         : QStringLiteral(" (no such file)")),
                                    kJobFailed, {{QStringLiteral("path"), path}});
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
    if (!failure.isEmpty())
        co_return failWith(failure, kJobFailed);
    // Reports what was stored rather than what was typed: the absolute path for the two path
    // settings, the code itself for the language.
    co_return settingChanged(name, locale ? value : path);
}

// Follows setSetting in noting the failure inside the handler and returning after it. The result
// carries a null value, which stands for the default.
QCoro::Task<int> unsetSetting(SettingsCubit &settings, const QString &name) {
    if (name != u"analysis-binary")
        co_return usageError(settingsUsage(), QStringLiteral("only analysis-binary can be unset"));
    QString failure;
    try {
        co_await settings.clearAnalysisBinaryPath();
    } catch (const PreferenceStoreError &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isEmpty())
        co_return failWith(failure, kJobFailed);
    co_return settingChanged(name, std::nullopt);
}

} // namespace

// The arguments are taken by value, so they live in the coroutine frame across its suspensions.
QCoro::Task<int> settingsCommand(QStringList arguments) {
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print JSON."));
    parser.addPositionalArgument(QStringLiteral("set"),
                                 QStringLiteral("set SETTING VALUE changes a setting; unset "
                                                "analysis-binary returns to the default tool."),
                                 QStringLiteral("[set SETTING VALUE | unset SETTING]"));
    // The range 0 to 3 covers all the forms together; the exact count for each is tested below,
    // once the first word is known.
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
    // The count includes the word itself: "set language de_CH" is three arguments and "unset
    // analysis-binary" is two. These tests are what allow the indexing at the end.
    if (set && arguments.size() != 3)
        co_return usageError(settingsUsage(), QStringLiteral("set takes a setting and a value"));
    if (unset && arguments.size() != 2)
        co_return usageError(settingsUsage(), QStringLiteral("unset takes a setting"));

    // Set up only after the argument checks, so a mistyped command ends without it.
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
