#pragma once

#include "core/navigator_key.h"
#include "l10n/app_locale.h"
#include "settings/settings_cubit.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

class QTranslator;

namespace qorvin {

class FirmwareCubit;
class Router;
class SnackBarMessenger;
class WebSignInBrowser;

// The root screen. It owns the settings store and the router, applies the theme and the
// interface language, and is what the root navigator key points at, so jobs can reach the
// settings and the snack-bar messenger.
class Qorvin : public QWidget, public RootContext {
    Q_OBJECT
public:
    // The app opens on the sign-in page.
    static inline const QString kStartLocation = QStringLiteral("/auth");

    explicit Qorvin(PreferenceStore &store, const QString &initialLocation = kStartLocation,
                    QWidget *parent = nullptr);
    ~Qorvin() override;

    SettingsCubit &settings() override { return *settings_; }
    void showMessage(const QString &text, bool isError) override;
    void showMessageFor(const QString &text, bool isError,
                        std::chrono::milliseconds shownFor) override;
    void go(const QString &location) override;
    AuthorizationBrowser *authorizationBrowser() override;

    Router &router();
    // The firmware operations every screen shares, created when first asked for.
    FirmwareCubit &firmware();
    SnackBarMessenger *messenger() const { return messenger_; }
    // The interface locale in force.
    AppLocale locale() const { return applied_; }

    // The interface locale for a settings language code: the code's own locale when it is
    // supported, else the first supported locale of the same language, else English.
    static AppLocale resolveLocale(const QString &languageCode);

Q_SIGNALS:
    // Every text has been switched to `localeName`.
    void localeApplied(const QString &localeName);

private:
    // Places the recorder's server lookup around the whole application.
    void listenToTheRecorder();
    QCoro::Task<> applyLocale(QString languageCode);
    void installToolkitTranslations(const AppLocale &locale);

    std::unique_ptr<SettingsCubit> settings_;
    std::unique_ptr<FirmwareCubit> firmware_;
    Router *router_ = nullptr;
    QString initialLocation_;
    SnackBarMessenger *messenger_ = nullptr;
    WebSignInBrowser *signInBrowser_ = nullptr;
    AppLocale applied_;
    int generation_ = 0;
    std::unique_ptr<QTranslator> toolkitTranslator_;
    // What the toolkit's catalogue for the language lacks (French names no folder).
    std::unique_ptr<QTranslator> toolkitSupplement_;
};

} // namespace qorvin
