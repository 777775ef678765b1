#include "l10n/app_locale.h"
#include "l10n/app_localizations_delegate.h"
#include "l10n/message_lookup.h"
#include "l10n/s.h"
#include "support/test_support.h"
#include "test_paths.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>

namespace qorvin {
namespace {

template <typename T>
QCoro::Task<> capture(QCoro::Task<T> &task, std::optional<T> &out, std::exception_ptr &error) {
    try {
        out = co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
}

// Runs a task that completes without waiting on the event loop (loading a locale reads files).
template <typename T> T runNow(QCoro::Task<T> task) {
    std::optional<T> result;
    std::exception_ptr failure;
    capture(task, result, failure);
    if (failure)
        std::rethrow_exception(failure);
    if (!result)
        throw std::runtime_error("the task did not complete at once");
    return std::move(*result);
}

void load(const QString &code) {
    runNow(S::load(AppLocale::fromLanguageCode(code)));
}

// The key -> translation table of one Qt Linguist catalogue in the sources.
std::map<QString, QString> catalogue(const QString &localeName) {
    QFile file(QStringLiteral(QORVIN_SOURCE_DIR "/assets/l10n/qorvin_%1.ts").arg(localeName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << localeName.toStdString();
    std::map<QString, QString> table;
    QXmlStreamReader xml(&file);
    QString source;
    int sourcesInMessage = 0;
    bool numerus = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // A message with two sources (a merge gone wrong) would lose one of its keys to lrelease.
        if (xml.isEndElement() && xml.name() == u"message") {
            EXPECT_EQ(sourcesInMessage, 1)
                << localeName.toStdString() << " near " << source.toStdString();
        }
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"message") {
            sourcesInMessage = 0;
            numerus = xml.attributes().value(QLatin1String("numerus")) == u"yes";
        }
        if (xml.name() == u"source") {
            source = xml.readElementText();
            ++sourcesInMessage;
        }
        // A counted message: its forms, joined by "|".
        if (xml.name() == u"translation" && !numerus)
            table[source] = xml.readElementText();
        if (xml.name() == u"numerusform") {
            QString &forms = table[source];
            forms += (forms.isEmpty() ? QString() : QStringLiteral("|")) + xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return table;
}

QStringList allKeys() {
    QStringList keys =
        QString::fromUtf8(
            test::readFile(QStringLiteral(QORVIN_SOURCE_DIR "/assets/l10n/qorvin_keys.txt")))
            .split(u'\n', Qt::SkipEmptyParts);
    for (QString &key : keys)
        key = key.trimmed();
    keys.removeAll(QString());
    return keys;
}

// Registered first in this file, so it runs before any locale of this process is loaded.
TEST(MessageCatalogue, BeforeAnyLocaleIsLoadedEveryTextIsEnglish) {
    ASSERT_EQ(currentMessageLocale(), QStringLiteral("en_US"));
    const S s;
    EXPECT_EQ(s.home(), QStringLiteral("Home"));
    EXPECT_EQ(s.tagline(), QStringLiteral("Qorvin: Listen to your gut"));
    EXPECT_EQ(s.extractorProcessFile(QStringLiteral("2.00")), QStringLiteral("2.00 GB"));
}

TEST(MessageCatalogue, LoadedLocaleIsUsedAndMissingKeysFallBackToTheCallersText) {
    const std::vector<std::pair<QString, QString>> homes{
        {QStringLiteral("de_CH"), QStringLiteral("Startseite")},
        {QStringLiteral("fr_CH"), QStringLiteral("Accueil")},
        {QStringLiteral("en_AU"), QStringLiteral("Home")},
    };
    for (const auto &[code, home] : homes) {
        load(code);
        EXPECT_EQ(currentMessageLocale(), code);
        EXPECT_EQ(S().home(), home) << code.toStdString();
        EXPECT_EQ(message("noSuchKey", QStringLiteral("Fallback")), QStringLiteral("Fallback"));
        // An empty key looks the English text itself up, which no catalogue holds.
        EXPECT_EQ(message("", QStringLiteral("Plain")), QStringLiteral("Plain"));
    }
}

TEST(MessageCatalogue, TheSizeMessageKeepsItsFormInEveryLocale) {
    for (const QString &code : supportedLocaleNames()) {
        load(code);
        EXPECT_EQ(S().extractorProcessFile(QStringLiteral("1.25")), QStringLiteral("1.25 GB"))
            << code.toStdString();
        EXPECT_TRUE(S().deviceFirmwareRollbackSubtitle().contains(QStringLiteral("{}")));
    }
}

TEST(MessageCatalogue, LocaleNamesAreNormalisedAndOnlyTheThreeHaveCatalogues) {
    EXPECT_EQ((AppLocale{QStringLiteral("DE"), QStringLiteral("ch")}).name(),
              QStringLiteral("de_CH"));
    EXPECT_EQ(AppLocale::fromLanguageCode(QStringLiteral("fr-CH")).name(), QStringLiteral("fr_CH"));
    EXPECT_TRUE(AppLocalizationsDelegate::isSupported(
        AppLocale::fromLanguageCode(QStringLiteral("de_CH"))));
    EXPECT_FALSE(AppLocalizationsDelegate::isSupported(
        AppLocale::fromLanguageCode(QStringLiteral("de_DE"))));
    EXPECT_FALSE(
        AppLocalizationsDelegate::isSupported(AppLocale::fromLanguageCode(QStringLiteral("de"))));
    EXPECT_FALSE(AppLocalizationsDelegate::shouldReload());
    EXPECT_FALSE(runNow(initializeMessages(QStringLiteral("it_IT"))));
    EXPECT_FALSE(runNow(initializeMessages(QStringLiteral("de"))));
    EXPECT_TRUE(runNow(initializeMessages(QStringLiteral("fr_CH"))));
}

TEST(MessageCatalogue, LanguageCodesSplitIntoLanguageAndCountry) {
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {QStringLiteral("de_CH"), QStringLiteral("de"), QStringLiteral("CH")},
        {QStringLiteral("de"), QStringLiteral("de"), QString()},
        {QStringLiteral("zh_Hant_TW"), QStringLiteral("zh"), QStringLiteral("TW")},
    };
    for (const auto &[code, language, country] : cases) {
        const AppLocale locale = AppLocale::fromLanguageCode(code);
        EXPECT_EQ(locale.languageCode, language) << code.toStdString();
        EXPECT_EQ(locale.countryCode, country) << code.toStdString();
    }
}

TEST(MessageCatalogue, AFailedLoadKeepsTheLocaleInForce) {
    load(QStringLiteral("de_CH"));
    QTemporaryDir empty;
    const QString previous = catalogueDirectory();
    setCatalogueDirectory(empty.path());
    // en_AU has no catalogue and no string table here; a broken table for fr_CH.
    test::writeFile(empty.filePath(QStringLiteral("strings/fr-CH.json")), "[1, 2]");
    EXPECT_THROW(load(QStringLiteral("en_AU")), LocaleLoadError);
    EXPECT_EQ(currentMessageLocale(), QStringLiteral("de_CH"));
    EXPECT_THROW(load(QStringLiteral("fr_CH")), LocaleLoadError);
    EXPECT_EQ(S().home(), QStringLiteral("Startseite"));
    setCatalogueDirectory(previous);
}

TEST(MessageCatalogue, SwitchingBackReusesTheCatalogueRegisteredFirst) {
    load(QStringLiteral("de_CH"));
    load(QStringLiteral("en_AU"));
    // With the compiled catalogues gone, German can only come from the registered one.
    QTemporaryDir tablesOnly;
    const QString previous = catalogueDirectory();
    test::makeDir(tablesOnly.filePath(QStringLiteral("strings")));
    for (const QString &name : {QStringLiteral("de-CH"), QStringLiteral("en-AU")})
        QFile::copy(QDir(previous).filePath(QStringLiteral("strings/%1.json").arg(name)),
                    tablesOnly.filePath(QStringLiteral("strings/%1.json").arg(name)));
    setCatalogueDirectory(tablesOnly.path());
    load(QStringLiteral("de_CH"));
    EXPECT_EQ(S().device(), QStringLiteral("Gerät"));
    setCatalogueDirectory(previous);
}

TEST(MessageCatalogue, EveryKeyIsTranslatedInAllThreeCatalogues) {
    const QStringList keys = allKeys();
    ASSERT_EQ(keys.size(), 285);
    const auto english = catalogue(QStringLiteral("en_AU"));
    // Words that are spelt the same in that language, and the size form.
    const std::map<QString, QStringList> sameAsEnglish{
        {QStringLiteral("de_CH"),
         {QStringLiteral("deviceFirmwareTitle"), QStringLiteral("historyExport"),
          QStringLiteral("extractorProcessFile")}},
        {QStringLiteral("fr_CH"),
         {QStringLiteral("extractorProcessFile"), QStringLiteral("deviceSeveralPort")}},
    };
    for (const QString &code : {QStringLiteral("de_CH"), QStringLiteral("fr_CH")}) {
        const auto table = catalogue(code);
        EXPECT_EQ(table.size(), english.size()) << code.toStdString();
        for (const QString &key : keys)
            ASSERT_TRUE(english.contains(key)) << key.toStdString();
        // The keys every screen relies on, and those the frame added since.
        for (const auto &[key, source] : english) {
            ASSERT_TRUE(table.contains(key)) << code.toStdString() << " " << key.toStdString();
            const QString &text = table.at(key);
            EXPECT_FALSE(text.trimmed().isEmpty()) << key.toStdString();
            // Swiss German writes "ss".
            if (code == QStringLiteral("de_CH")) {
                EXPECT_FALSE(text.contains(QChar(0x00DF))) << key.toStdString();
            }
            if (!sameAsEnglish.at(code).contains(key)) {
                EXPECT_NE(text, source) << code.toStdString() << " " << key.toStdString();
            }
            for (const QString &kept :
                 {QStringLiteral("Qorvin"), QStringLiteral(".lmr"), QStringLiteral("{}"),
                  QStringLiteral("%1"), QStringLiteral("%n")}) {
                if (source.contains(kept)) {
                    EXPECT_TRUE(text.contains(kept))
                        << code.toStdString() << " " << key.toStdString() << " keeps "
                        << kept.toStdString();
                }
            }
        }
    }
}

TEST(MessageCatalogue, CountsTakeThePluralFormOfTheLanguage) {
    const struct {
        const char *locale;
        int count;
        const char *recordings;
        const char *gaps;
        const char *refused;
    } cases[] = {
        {"en_AU", 0, "0 recordings", "0 gaps", "0 refused"},
        {"en_AU", 1, "1 recording", "1 gap", "1 refused"},
        {"en_AU", 2, "2 recordings", "2 gaps", "2 refused"},
        {"de_CH", 0, "0 Aufnahmen", "0 Lücken", "0 abgelehnt"},
        {"de_CH", 1, "1 Aufnahme", "1 Lücke", "1 abgelehnt"},
        {"de_CH", 2, "2 Aufnahmen", "2 Lücken", "2 abgelehnt"},
        // French counts nought as one.
        {"fr_CH", 0, "0 enregistrement", "0 lacune", "0 refusé"},
        {"fr_CH", 1, "1 enregistrement", "1 lacune", "1 refusé"},
        {"fr_CH", 2, "2 enregistrements", "2 lacunes", "2 refusés"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.count));
        load(QString::fromLatin1(c.locale));
        EXPECT_EQ(S().overviewRecordingCount(c.count), QString::fromUtf8(c.recordings));
        EXPECT_EQ(S().stagingRecordings(c.count), QString::fromUtf8(c.recordings));
        EXPECT_EQ(S().overviewGapCount(c.count), QString::fromUtf8(c.gaps));
        EXPECT_EQ(S().overviewRefusedCount(c.count), QString::fromUtf8(c.refused));
        // No entry: English decides between the caller's two forms.
        EXPECT_EQ(countedMessage("noSuchKey", QStringLiteral("%n thing"),
                                 QStringLiteral("%n things"), c.count),
                  QString::number(c.count) + (c.count == 1 ? " thing" : " things"));
    }
}

// "1 of 2 reset" agrees with what was done: French "1 sur 2 réinitialisé", "2 sur 2 réinitialisés".
TEST(MessageCatalogue, SeveralRecorderSummariesAgreeWithTheCountDone) {
    const struct {
        const char *locale;
        int done;
        const char *updated;
        const char *reset;
        const char *clocks;
    } cases[] = {
        {"en_AU", 1, "1 of 2 updated", "1 of 2 reset", "1 of 2 had their clock set"},
        {"de_CH", 1, "1 von 2 aktualisiert", "1 von 2 zurückgesetzt",
         "Bei 1 von 2 die Uhr gestellt"},
        {"fr_CH", 0, "0 sur 2 mis à jour", "0 sur 2 réinitialisé", "0 sur 2 a son horloge réglée"},
        {"fr_CH", 1, "1 sur 2 mis à jour", "1 sur 2 réinitialisé", "1 sur 2 a son horloge réglée"},
        {"fr_CH", 2, "2 sur 2 mis à jour", "2 sur 2 réinitialisés",
         "2 sur 2 ont leur horloge réglée"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.done));
        load(QString::fromLatin1(c.locale));
        EXPECT_EQ(S().deviceSeveralSummaryUpdate(c.done, 2), QString::fromUtf8(c.updated));
        EXPECT_EQ(S().deviceSeveralSummaryReset(c.done, 2), QString::fromUtf8(c.reset));
        EXPECT_EQ(S().deviceSeveralSummaryClock(c.done, 2), QString::fromUtf8(c.clocks));
    }
}

// The recorder is "Gerät" and "Dispositif", an export "Export" and "exportation": a reader
// never wonders whether two words mean two things.
TEST(MessageCatalogue, TheRecorderAndAnExportHaveOneWordEachInEveryLanguage) {
    const std::map<QString, QStringList> otherWords{
        {QStringLiteral("de_CH"), {QStringLiteral("\\bAufnahmeger")}},
        {QStringLiteral("fr_CH"),
         {QStringLiteral("\\bappareil"), QStringLiteral("\\benregistreur"),
          QStringLiteral("\\bexports?\\b")}},
    };
    for (const auto &[code, words] : otherWords) {
        for (const auto &[key, text] : catalogue(code)) {
            for (const QString &word : words) {
                EXPECT_FALSE(text.contains(
                    QRegularExpression(word, QRegularExpression::CaseInsensitiveOption)))
                    << code.toStdString() << " " << key.toStdString() << ": " << text.toStdString();
            }
        }
    }
}

TEST(MessageCatalogue, StringTablesAreShippedForEveryLocale) {
    for (const QString &name :
         {QStringLiteral("en-AU"), QStringLiteral("de-CH"), QStringLiteral("fr-CH")}) {
        const QString path =
            QDir(catalogueDirectory()).filePath(QStringLiteral("strings/%1.json").arg(name));
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
}

} // namespace
} // namespace qorvin
