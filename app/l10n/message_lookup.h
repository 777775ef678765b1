#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace qorvin {

// Looks a message up in the current locale's catalogue by key, falling back to the English
// text the caller gives when there is no catalogue or no entry. An empty key looks the English
// text itself up. `args` fill the %1, %2, ... places of a parameterised message.
QString message(const char *key, const QString &englishDefault, const QStringList &args = {});

// A message about `n` things, in the plural form the current language uses for `n` ("1
// recording", "2 recordings"; French "0 enregistrement"). Without a catalogue or entry English
// decides between `englishOne` and `englishOther`. "%n" becomes `n` written in the interface
// language; `args` then fill %1, %2, ...
QString countedMessage(const char *key, const QString &englishOne, const QString &englishOther,
                       int n, const QStringList &args = {});

// The locale names that have a catalogue, in the order the interface offers them.
const QStringList &supportedLocaleNames();

// Registers the catalogue for `localeName` ("de_CH"): true when it is (or already was)
// registered, false when no catalogue exists for that name. Registered catalogues stay.
QCoro::Task<bool> initializeMessages(QString localeName);

// The locale whose catalogue lookups use; "en_US" (no catalogue, so English) before any load.
QString currentMessageLocale();
void setCurrentMessageLocale(const QString &localeName);

// Where the compiled catalogues are read from; the assets' l10n folder unless a test moves it.
// Setting it forgets nothing already registered.
void setCatalogueDirectory(const QString &directory);
QString catalogueDirectory();

} // namespace qorvin
