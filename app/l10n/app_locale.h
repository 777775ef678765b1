#pragma once

#include <QLocale>
#include <QString>

namespace qorvin {

// An interface locale as the catalogue sees it: a language and an optional country. Unlike
// QLocale it can have no country at all ("de" stays "de", not "de_DE").
struct AppLocale {
    QString languageCode;
    QString countryCode;

    // "de_CH", or "de" without a country: language lower case, country upper case.
    QString name() const;
    QLocale toQLocale() const { return QLocale(name()); }

    // The settings' language code: the language is the text before the first underscore, the
    // country the last underscore-separated part when there are at least two.
    static AppLocale fromLanguageCode(const QString &code);
    static AppLocale fromQLocale(const QLocale &locale);

    bool operator==(const AppLocale &) const = default;
};

} // namespace qorvin
