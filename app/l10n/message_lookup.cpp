/*
 * Resolves interface texts against Qt catalogues kept in one process-wide record.
 * initializeMessages loads a catalogue into it, setCurrentMessageLocale picks the name that
 * lookups use, and the two message functions start from English and replace it when that catalogue
 * has an entry. Loading and choosing are separate steps: a chosen name without a registered
 * catalogue gives English until one is registered.
 */
#include "l10n/message_lookup.h"

#include "core/app_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

#include <map>
#include <memory>

namespace qorvin {

namespace {

// The context every catalogue entry lives in; the source text is the message key.
constexpr char kContext[] = "S";

struct Catalogues {
    std::map<QString, std::unique_ptr<QTranslator>> registered;
    QString current = QStringLiteral("en_US");
    // The catalogue found for `rememberedName`, so repeated lookups under one locale do not
    // search again.
    QString rememberedName;
    // Points into `registered`, which owns the translators; it stays valid because entries are
    // added but not erased.
    const QTranslator *remembered = nullptr;
    QString directory;
};

Catalogues &catalogues() {
    static Catalogues instance;
    return instance;
}

const QTranslator *currentCatalogue() {
    Catalogues &all = catalogues();
    // The names differ after a change of locale and at the first lookup. A miss is remembered too,
    // as null, so English does not search the map each time.
    if (all.rememberedName != all.current) {
        const auto found = all.registered.find(all.current);
        all.remembered = found == all.registered.end() ? nullptr : found->second.get();
        all.rememberedName = all.current;
    }
    return all.remembered;
}

} // namespace

const QStringList &supportedLocaleNames() {
    static const QStringList names{QStringLiteral("en_AU"), QStringLiteral("de_CH"),
                                   QStringLiteral("fr_CH")};
    return names;
}

QString message(const char *key, const QString &englishDefault, const QStringList &args) {
    QString text = englishDefault;
    if (const QTranslator *catalogue = currentCatalogue()) {
        const QByteArray source = key && *key ? QByteArray(key) : englishDefault.toUtf8();
        const QString found = catalogue->translate(kContext, source.constData());
        if (!found.isEmpty())
            text = found;
    }
    // arg() fills the lowest-numbered place left, so the order of `args` decides: "%1 from %2"
    // with "3" and "Monday" becomes "3 from %2", then "3 from Monday".
    for (const QString &arg : args)
        text = text.arg(arg);
    return text;
}

QString countedMessage(const char *key, const QString &englishOne, const QString &englishOther,
                       int n, const QStringList &args) {
    QString text = n == 1 ? englishOne : englishOther;
    if (const QTranslator *catalogue = currentCatalogue()) {
        const QString found = catalogue->translate(kContext, key, nullptr, n);
        if (!found.isEmpty())
            text = found;
    }
    // QTranslator uses n only to choose the plural form and leaves "%n" in the text. Replacing it
    // before the arguments go in keeps a "%n" inside an argument untouched.
    text.replace(QStringLiteral("%n"), QLocale().toString(n));
    for (const QString &arg : args)
        text = text.arg(arg);
    return text;
}

QCoro::Task<bool> initializeMessages(QString localeName) {
    Catalogues &all = catalogues();
    if (all.registered.contains(localeName))
        co_return true;
    // Only listed names get as far as the file name built below.
    if (!supportedLocaleNames().contains(localeName))
        co_return false;
    auto translator = std::make_unique<QTranslator>();
    const QString file =
        QDir(catalogueDirectory())
            .filePath(QStringLiteral("qorvin_") + localeName + QStringLiteral(".qm"));
    if (!translator->load(file))
        co_return false;
    all.registered.emplace(localeName, std::move(translator));
    // A catalogue for the current name may just have appeared.
    all.rememberedName.clear();
    co_return true;
}

QString currentMessageLocale() {
    return catalogues().current;
}

void setCurrentMessageLocale(const QString &localeName) {
    catalogues().current = localeName;
}

void setCatalogueDirectory(const QString &directory) {
    catalogues().directory = directory;
}

QString catalogueDirectory() {
    const QString &directory = catalogues().directory;
    return directory.isEmpty() ? QDir(AppPaths::assetsDir()).filePath(QStringLiteral("l10n"))
                               : directory;
}

} // namespace qorvin
