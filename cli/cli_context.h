#pragma once

#include "console/exit_codes.h"
#include "core/navigator_key.h"
#include "loopback_redirect_browser.h"
#include "settings/settings_cubit.h"

#include <QCoroTask>
#include <QObject>
#include <QTextStream>

#include <memory>

namespace qorvin::cli {

// The headless root context: settings from the preference store, messages printed (errors on
// stderr, others on stdout).
class HeadlessContext : public QObject, public RootContext {
    Q_OBJECT
public:
    explicit HeadlessContext(PreferenceStore &store);
    SettingsCubit &settings() override { return settings_; }
    void showMessage(const QString &text, bool isError) override;
    AuthorizationBrowser *authorizationBrowser() override { return &browser_; }

private:
    SettingsCubit settings_;
    LoopbackRedirectBrowser browser_;
};

// Registers the services the commands use and installs the headless context. The context's
// settings are loaded when the returned task completes.
QCoro::Task<HeadlessContext *> setupHeadless();

QTextStream &out();
QTextStream &err();

} // namespace qorvin::cli
