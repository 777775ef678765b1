#pragma once

#include "core/preference_store.h"
#include "core/state_holder.h"
#include "settings/settings_state.h"

#include <QCoroTask>
#include <QLocale>

#include <functional>

namespace qorvin {

namespace settings_keys {
inline const QString selectedLanguageCode = QStringLiteral("selected_language_code");
inline const QString localAnalysisEnabled = QStringLiteral("local_analysis_enabled_key");
inline const QString analysisBinaryPath = QStringLiteral("analysis_binary_path");
inline const QString downloadDirectoryPath = QStringLiteral("download_directory_path_key");
} // namespace settings_keys

// The user's settings, loaded once from the preference store when created and written back
// before each change is published.
class SettingsCubit : public StateHolder<SettingsState> {
    Q_OBJECT
public:
    // Starts loading on the event loop; until then the state is the built-in one.
    explicit SettingsCubit(PreferenceStore &store, QObject *parent = nullptr);

    bool isLoaded() const { return loaded_; }
    // Completes once the stored settings have been published.
    QCoro::Task<> waitUntilLoaded();

    // Each completes after the store has been written and the new state published; a store
    // that cannot be written fails the task and publishes nothing.
    QCoro::Task<> setLocale(QLocale locale);
    QCoro::Task<> setLocalAnalysisEnabled(bool enabled);
    QCoro::Task<> setAnalysisBinaryPath(QString path);
    // Forgets the chosen program, so the default tool runs again.
    QCoro::Task<> clearAnalysisBinaryPath();
    QCoro::Task<> setDownloadsDirectoryPath(QString path);

    // Where the lines telling a changed location go; standard output until set. The command
    // line keeps standard output for JSON when asked for it.
    void setConsole(std::function<void(const QString &line)> console);

    // "de_CH" for German (Switzerland): language, underscore, country.
    static QString localeName(const QLocale &locale);

Q_SIGNALS:
    void loadFinished();

private:
    void load();
    void printToConsole(const QString &line) const;

    PreferenceStore &store_;
    std::function<void(const QString &line)> console_;
    bool loaded_ = false;
};

} // namespace qorvin
