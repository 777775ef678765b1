/*
 * Answers which locales are supported from supportedLocaleNames() alone, so list and check agree.
 */
#include "l10n/app_localizations_delegate.h"

#include "l10n/message_lookup.h"

namespace qorvin {

QList<AppLocale> AppLocalizationsDelegate::supportedLocales() {
    QList<AppLocale> locales;
    for (const QString &name : supportedLocaleNames())
        locales.append(AppLocale::fromLanguageCode(name));
    return locales;
}

bool AppLocalizationsDelegate::isSupported(const AppLocale &locale) {
    // name() normalises case first: "DE" with "ch" matches "de_CH", a bare "de" does not.
    return supportedLocaleNames().contains(locale.name());
}

} // namespace qorvin
