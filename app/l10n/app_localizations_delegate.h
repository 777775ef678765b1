#pragma once

#include "l10n/app_locale.h"
#include "l10n/s.h"

#include <QCoroTask>

namespace qorvin {

// Connects the catalogue to the interface: which locales it serves and how one is loaded.
class AppLocalizationsDelegate {
public:
    // The supported locales, in the order the interface declares them.
    static QList<AppLocale> supportedLocales();
    // True exactly when language and country equal one of the supported locales.
    static bool isSupported(const AppLocale &locale);
    static QCoro::Task<S> load(AppLocale locale) { return S::load(std::move(locale)); }
    static bool shouldReload() { return false; }
};

} // namespace qorvin
