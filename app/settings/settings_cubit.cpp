#include "settings/settings_cubit.h"
#include "core/signal_wait.h"

#include <QTextStream>
#include <QTimer>

namespace qorvin {

namespace {

const QString kDefaultLanguage = QStringLiteral("en_AU");

} // namespace

SettingsCubit::SettingsCubit(PreferenceStore &store, QObject *parent)
    : StateHolder<SettingsState>(SettingsState{}, parent)
    , store_(store) {
    // Loading is not awaited by the creator: it runs once the event loop turns, and not at all
    // if the holder is gone by then.
    QTimer::singleShot(0, this, &SettingsCubit::load);
}

void SettingsCubit::setConsole(std::function<void(const QString &line)> console) {
    console_ = std::move(console);
}

void SettingsCubit::printToConsole(const QString &line) const {
    if (console_)
        console_(line);
    else
        QTextStream(stdout) << line << Qt::endl;
}

void SettingsCubit::load() {
    QString languageCode =
        store_.getString(settings_keys::selectedLanguageCode).value_or(kDefaultLanguage);
    const auto downloads = store_.getString(settings_keys::downloadDirectoryPath);
    const bool localAnalysis = store_.getBool(settings_keys::localAnalysisEnabled).value_or(true);
    const auto binary =
        localAnalysis ? store_.getString(settings_keys::analysisBinaryPath) : std::nullopt;
    // A stored code of the wrong shape is replaced in the state only, not in the store.
    if (languageCode.split(u'_').size() != 2)
        languageCode = kDefaultLanguage;

    emit(SettingsState{languageCode, localAnalysis, binary, downloads});
    loaded_ = true;
    Q_EMIT loadFinished();
}

QCoro::Task<> SettingsCubit::waitUntilLoaded() {
    if (!loaded_) {
        SignalWait loadFinished(this, &SettingsCubit::loadFinished);
        co_await loadFinished;
    }
}

QString SettingsCubit::localeName(const QLocale &locale) {
    const QStringList parts = locale.name().split(u'_');
    return parts.size() >= 2 ? parts[0] + u'_' + parts[1] : locale.name();
}

QCoro::Task<> SettingsCubit::setLocale(QLocale locale) {
    const QString name = localeName(locale);
    store_.setString(settings_keys::selectedLanguageCode, name);
    SettingsState next = state();
    next.languageCode = name;
    emit(std::move(next));
    co_return;
}

QCoro::Task<> SettingsCubit::setLocalAnalysisEnabled(bool enabled) {
    store_.setBool(settings_keys::localAnalysisEnabled, enabled);
    SettingsState next = state();
    next.localAnalysisEnabled = enabled;
    next.analysisBinaryPath =
        enabled ? store_.getString(settings_keys::analysisBinaryPath) : std::nullopt;
    emit(std::move(next));
    co_return;
}

QCoro::Task<> SettingsCubit::clearAnalysisBinaryPath() {
    store_.remove(settings_keys::analysisBinaryPath);
    printToConsole(QStringLiteral("Analysis binary location cleared: the default tool is used"));
    SettingsState next = state();
    next.analysisBinaryPath.reset();
    emit(std::move(next));
    co_return;
}

QCoro::Task<> SettingsCubit::setAnalysisBinaryPath(QString path) {
    store_.setString(settings_keys::analysisBinaryPath, path);
    printToConsole(QStringLiteral("Analysis binary location set to: ") + path);
    SettingsState next = state();
    next.analysisBinaryPath = path;
    emit(std::move(next));
    co_return;
}

QCoro::Task<> SettingsCubit::setDownloadsDirectoryPath(QString path) {
    store_.setString(settings_keys::downloadDirectoryPath, path);
    printToConsole(QStringLiteral("Download location set to: ") + path);
    SettingsState next = state();
    next.downloadDirectoryPath = path;
    emit(std::move(next));
    co_return;
}

} // namespace qorvin
