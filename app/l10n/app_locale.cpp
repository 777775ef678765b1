/*
 * Splits language codes and Qt locales into language and country and joins them again; case is
 * normalised only in name(), so the parts keep the case they came with.
 */
#include "l10n/app_locale.h"

#include <QStringList>

namespace qorvin {

QString AppLocale::name() const {
    const QString language = languageCode.toLower();
    return countryCode.isEmpty() ? language : language + u'_' + countryCode.toUpper();
}

AppLocale AppLocale::fromLanguageCode(const QString &code) {
    const QStringList parts = QString(code).replace(u'-', u'_').split(u'_');
    AppLocale locale{parts.first(), {}};
    // Middle parts are dropped: "zh-Hant-TW" gives "zh" and "TW".
    if (parts.size() >= 2)
        locale.countryCode = parts.last();
    return locale;
}

AppLocale AppLocale::fromQLocale(const QLocale &locale) {
    return AppLocale{QLocale::languageToCode(locale.language()),
                     QLocale::territoryToCode(locale.territory())};
}

} // namespace qorvin
