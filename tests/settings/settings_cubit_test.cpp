#include "core/wait_for_task.h"
#include "settings/settings_cubit.h"

#include "support/test_support.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

namespace keys = settings_keys;

class SettingsCubitTest : public ::testing::Test {
protected:
    QString storeFile() const { return dir.filePath(QStringLiteral("prefs.conf")); }
    // Writes the given raw values the way the platform store keeps them.
    void seed(const std::vector<std::pair<QString, QVariant>> &values) {
        QSettings raw(storeFile(), QSettings::IniFormat);
        for (const auto &[key, value] : values)
            raw.setValue(key, value);
    }
    QVariant stored(const QString &key) const {
        return QSettings(storeFile(), QSettings::IniFormat).value(key);
    }
    SettingsState loadedState() {
        PreferenceStore store(storeFile());
        SettingsCubit cubit(store);
        waitForTask(cubit.waitUntilLoaded());
        return cubit.state();
    }

    QTemporaryDir dir;
};

TEST_F(SettingsCubitTest, BeforeLoadingLocalAnalysisIsOff) {
    seed({{keys::selectedLanguageCode, QStringLiteral("fr_CH")}});
    PreferenceStore store(storeFile());
    SettingsCubit cubit(store);
    EXPECT_EQ(cubit.state(), SettingsState{});
    EXPECT_FALSE(cubit.state().localAnalysisEnabled);
    waitForTask(cubit.waitUntilLoaded());
    EXPECT_EQ(cubit.state().languageCode, QStringLiteral("fr_CH"));
}

TEST_F(SettingsCubitTest, LoadsTheStoredValuesWithTheirDefaults) {
    struct Case {
        const char *name;
        std::vector<std::pair<QString, QVariant>> stored;
        SettingsState expected;
    };
    const QString tool = QStringLiteral("/opt/tools/analyse me");
    const QString downloads = QStringLiteral("/home/u/My Downloads");
    const std::vector<Case> cases{
        {"empty store", {}, {QStringLiteral("en_AU"), true, {}, {}}},
        {"one-part code",
         {{keys::selectedLanguageCode, QStringLiteral("en")}},
         {QStringLiteral("en_AU"), true, {}, {}}},
        {"three-part code",
         {{keys::selectedLanguageCode, QStringLiteral("de_CH_x")}},
         {QStringLiteral("en_AU"), true, {}, {}}},
        {"supported code",
         {{keys::selectedLanguageCode, QStringLiteral("fr_CH")}},
         {QStringLiteral("fr_CH"), true, {}, {}}},
        {"flag off hides the tool",
         {{keys::localAnalysisEnabled, false}, {keys::analysisBinaryPath, tool}},
         {QStringLiteral("en_AU"), false, {}, {}}},
        {"everything",
         {{keys::localAnalysisEnabled, true},
          {keys::analysisBinaryPath, tool},
          {keys::downloadDirectoryPath, downloads}},
         {QStringLiteral("en_AU"), true, tool, downloads}},
    };
    for (const Case &c : cases) {
        QFile::remove(storeFile());
        seed(c.stored);
        EXPECT_EQ(loadedState(), c.expected) << c.name;
    }
    // A code of the wrong shape is not rewritten in the store.
    seed({{keys::selectedLanguageCode, QStringLiteral("en")}});
    loadedState();
    EXPECT_EQ(stored(keys::selectedLanguageCode).toString(), QStringLiteral("en"));
}

TEST_F(SettingsCubitTest, TurningLocalAnalysisOffAndOnKeepsTheToolPath) {
    const QString tool = QStringLiteral("/opt/tool");
    seed({{keys::localAnalysisEnabled, false}, {keys::analysisBinaryPath, tool}});
    PreferenceStore store(storeFile());
    SettingsCubit cubit(store);
    waitForTask(cubit.waitUntilLoaded());
    EXPECT_EQ(cubit.state().analysisBinaryPath, std::nullopt);

    waitForTask(cubit.setLocalAnalysisEnabled(true));
    EXPECT_EQ(cubit.state().analysisBinaryPath, tool);
    waitForTask(cubit.setLocalAnalysisEnabled(false));
    EXPECT_EQ(cubit.state().analysisBinaryPath, std::nullopt);
    EXPECT_EQ(stored(keys::analysisBinaryPath).toString(), tool);
    waitForTask(cubit.setLocalAnalysisEnabled(true));
    EXPECT_EQ(cubit.state().analysisBinaryPath, tool);
}

TEST_F(SettingsCubitTest, OperationsWriteTheStoreThenPublish) {
    PreferenceStore store(storeFile());
    SettingsCubit cubit(store);
    waitForTask(cubit.waitUntilLoaded());
    QSignalSpy spy(&cubit, &StateHolderBase::changed);

    waitForTask(cubit.setLocale(QLocale(QLocale::German, QLocale::Switzerland)));
    waitForTask(cubit.setAnalysisBinaryPath(QStringLiteral("/a b/tool")));
    waitForTask(cubit.setDownloadsDirectoryPath(QStringLiteral("/dl")));
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(cubit.state(), (SettingsState{QStringLiteral("de_CH"), true,
                                            QStringLiteral("/a b/tool"), QStringLiteral("/dl")}));
    EXPECT_EQ(stored(keys::selectedLanguageCode).toString(), QStringLiteral("de_CH"));
    EXPECT_EQ(stored(keys::analysisBinaryPath).toString(), QStringLiteral("/a b/tool"));
    EXPECT_EQ(stored(keys::downloadDirectoryPath).toString(), QStringLiteral("/dl"));

    // The same value again is written but not published.
    QSettings(storeFile(), QSettings::IniFormat).remove(keys::downloadDirectoryPath);
    waitForTask(cubit.setDownloadsDirectoryPath(QStringLiteral("/dl")));
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(stored(keys::downloadDirectoryPath).toString(), QStringLiteral("/dl"));

    // The path is taken even while local analysis is off; the flag is not consulted.
    waitForTask(cubit.setLocalAnalysisEnabled(false));
    waitForTask(cubit.setAnalysisBinaryPath(QStringLiteral("/other")));
    EXPECT_EQ(cubit.state().analysisBinaryPath, QStringLiteral("/other"));
}

TEST_F(SettingsCubitTest, AStoreThatCannotBeWrittenFailsAndPublishesNothing) {
    // A folder where the file should be: no writer, root included, can replace it.
    const QString blocked = dir.filePath(QStringLiteral("blocked.conf"));
    test::makeDir(blocked + QStringLiteral("/inside"));
    PreferenceStore store(blocked);
    SettingsCubit cubit(store);
    waitForTask(cubit.waitUntilLoaded());
    QSignalSpy spy(&cubit, &StateHolderBase::changed);
    const SettingsState before = cubit.state();

    EXPECT_THROW(waitForTask(cubit.setDownloadsDirectoryPath(QStringLiteral("/dl"))),
                 PreferenceStoreError);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(cubit.state(), before);
}

TEST(SettingsLocaleName, IsLanguageUnderscoreCountry) {
    EXPECT_EQ(SettingsCubit::localeName(QLocale(QLocale::German, QLocale::Switzerland)),
              QStringLiteral("de_CH"));
    EXPECT_EQ(SettingsCubit::localeName(QLocale(QLocale::French, QLocale::Switzerland)),
              QStringLiteral("fr_CH"));
    EXPECT_EQ(SettingsCubit::localeName(QLocale(QLocale::English, QLocale::Australia)),
              QStringLiteral("en_AU"));
}

} // namespace
} // namespace qorvin
