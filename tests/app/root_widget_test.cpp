/*
 * Starts the application's root widget at a chosen location and checks what holds the pages
 * together: the router's stack, the side navigation, the choice of language and the path of a
 * message to the snack bar. RootScreen registers the services before each test and drops them
 * afterwards; its start() returns once the settings are loaded. The preference store belongs to
 * the fixture and not to the window, so a test can destroy one window and build the next on the
 * same store, which is how a restart is played.
 */
#include "components/app_scaffold.h"
#include "components/navigation_button.h"
#include "components/snack_bar.h"
#include "core/navigator_key.h"
#include "core/preference_store.h"
#include "core/service_registry.h"
#include "home/views/home_page.h"
#include "l10n/s.h"
#include "qorvin.h"
#include "router.h"
#include "settings/views/analysis_settings_widget.h"
#include "settings/views/dropdowns.h"
#include "settings/views/settings_home.h"
#include "side_navigation.h"
#include "support/frame_services.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace qorvin {
namespace {

// Every text a user can see in `root` right now.
QSet<QString> visibleTexts(QWidget *root) {
    // A set, so that two snapshots can be intersected to find texts that stayed the same.
    QSet<QString> texts;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisible() && !label->text().isEmpty())
            texts.insert(label->text());
    }
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && !button->text().isEmpty())
            texts.insert(button->text());
    }
    for (QComboBox *box : root->findChildren<QComboBox *>()) {
        if (!box->isVisible())
            continue;
        // All entries of a box count, not just the chosen one, since the user sees them on opening
        // it.
        for (int i = 0; i < box->count(); ++i)
            texts.insert(box->itemText(i));
    }
    return texts;
}

class RootScreen : public ::testing::Test {
protected:
    void SetUp() override {
        Router::setAnimationsEnabled(false);
        test::registerFrameServices();
    }
    // The test body's windows are already destroyed here, so none is left using the services.
    void TearDown() override { ServiceRegistry::instance().reset(); }

    // Waits for the settings but not for the window to become active: these tests click on widgets
    // directly and do not depend on the focus.
    std::unique_ptr<Qorvin> start(const QString &location = Qorvin::kStartLocation) {
        auto root = std::make_unique<Qorvin>(store, location);
        root->resize(1400, 900);
        root->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return root->settings().isLoaded(); }, 2000));
        return root;
    }

    // Must stay ahead of the store, which is built from its path and has to be gone before the
    // folder is removed.
    QTemporaryDir dir;
    PreferenceStore store{dir.filePath(QStringLiteral("settings.ini"))};
};

TEST_F(RootScreen, OpensOnTheSignInPage) {
    // Built without start(): the stack has to be right from the constructor on, before the window
    // is shown.
    auto root = std::make_unique<Qorvin>(store);
    EXPECT_EQ(root->router().stackLocations(), QStringList{QStringLiteral("/auth")});
}

TEST_F(RootScreen, TheHomePageLiesAboveTheSignInPage) {
    auto root = start(QStringLiteral("/auth/home"));
    // The stack is listed from the bottom up, so the sign-in page stays underneath the page on
    // view.
    EXPECT_EQ(root->router().stackLocations(),
              (QStringList{QStringLiteral("/auth"), QStringLiteral("/auth/home")}));
    auto *navigation = qobject_cast<SideNavigation *>(root->router().currentPage());
    ASSERT_TRUE(navigation);
    EXPECT_EQ(navigation->selectedIndex(), 0);
    EXPECT_TRUE(qobject_cast<HomePage *>(navigation->child()));
    EXPECT_EQ(root->locale().name(), QStringLiteral("en_AU"));
}

TEST_F(RootScreen, TheNavigationGoesWhereItsButtonsSay) {
    auto root = start(QStringLiteral("/auth/home"));
    auto *navigation = qobject_cast<SideNavigation *>(root->router().currentPage());
    ASSERT_TRUE(navigation);
    QTest::mouseClick(navigation->destination(2), Qt::LeftButton);
    EXPECT_EQ(root->router().location(), QStringLiteral("/auth/extractorHistory"));
    // Each click may replace the current page, so the navigation is fetched again before it is
    // asked anything.
    navigation = qobject_cast<SideNavigation *>(root->router().currentPage());
    EXPECT_EQ(navigation->selectedIndex(), 2);
    QTest::mouseClick(navigation->settingsButton(), Qt::LeftButton);
    EXPECT_EQ(root->router().location(), QStringLiteral("/auth/settings"));
    navigation = qobject_cast<SideNavigation *>(root->router().currentPage());
    EXPECT_EQ(navigation->selectedIndex(), std::nullopt);
    QTest::mouseClick(navigation->helpButton(), Qt::LeftButton);
    EXPECT_EQ(root->router().location(), QStringLiteral("/auth/help"));
    navigation = qobject_cast<SideNavigation *>(root->router().currentPage());
    // Signing out must clear the pages above the sign-in page, not put another one on top of them.
    navigation->onSignedOut();
    EXPECT_EQ(root->router().stackLocations(), QStringList{QStringLiteral("/auth")});
}

TEST_F(RootScreen, PublicDocumentsHaveNoSideNavigation) {
    auto root = start(QStringLiteral("/privacy"));
    EXPECT_FALSE(qobject_cast<SideNavigation *>(root->router().currentPage()));
    root->router().go(QStringLiteral("/auth/settings/privacyPolicy"));
    EXPECT_TRUE(qobject_cast<SideNavigation *>(root->router().currentPage()));
    // Three path segments make three pages on the stack, as "/auth/home" makes two.
    EXPECT_EQ(root->router().depth(), 3);
}

TEST_F(RootScreen, LanguageCodesResolveToASupportedLocale) {
    // An exact code is taken as it is. Otherwise the language decides and the region gives way, so
    // "de" and "fr_FR" end at the Swiss locales. A language that is not supported, such as
    // "it_IT", falls back to en_AU.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("de_CH"), QStringLiteral("de_CH")},
        {QStringLiteral("fr_CH"), QStringLiteral("fr_CH")},
        {QStringLiteral("de"), QStringLiteral("de_CH")},
        {QStringLiteral("fr_FR"), QStringLiteral("fr_CH")},
        {QStringLiteral("it_IT"), QStringLiteral("en_AU")},
    };
    for (const auto &[code, expected] : cases)
        EXPECT_EQ(Qorvin::resolveLocale(code).name(), expected) << code.toStdString();
}

TEST_F(RootScreen, PickingGermanSwitchesEveryVisibleTextAtOnceAndSurvivesARestart) {
    auto root = start(QStringLiteral("/auth/settings"));
    // Taken before the switch, to be compared with the German texts. The two ASSERTs make sure
    // that it holds texts of both the navigation and the page.
    const QSet<QString> english = visibleTexts(root.get());
    ASSERT_TRUE(english.contains(QStringLiteral("Settings")));
    ASSERT_TRUE(english.contains(QStringLiteral("No Binary Selected")));

    auto *dropdown = root->findChild<LanguageDropdown *>();
    ASSERT_TRUE(dropdown);
    EXPECT_EQ(dropdown->itemText(0), QStringLiteral("English"));
    EXPECT_EQ(dropdown->itemText(1), QStringLiteral("French"));
    EXPECT_EQ(dropdown->itemText(2), QStringLiteral("German"));
    dropdown->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the user, so
    // the signal is sent by hand after the index is set.
    Q_EMIT dropdown->activated(2);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return root->locale().name() == QStringLiteral("de_CH"); }, 2000));

    const QSet<QString> german = visibleTexts(root.get());
    EXPECT_TRUE(german.contains(QStringLiteral("Einstellungen")));
    EXPECT_TRUE(german.contains(QStringLiteral("Startseite")));
    // intersect() changes the set it is called on, hence the copy. Whatever is left reads the same
    // in both languages and is printed in the failure, so a visible text that is rightly identical
    // in English and German would fail here too.
    QSet<QString> unchanged = english;
    unchanged.intersect(german);
    EXPECT_TRUE(unchanged.isEmpty()) << QStringList(unchanged.values()).join(u'|').toStdString();
    EXPECT_EQ(store.getString(QStringLiteral("selected_language_code")), QStringLiteral("de_CH"));

    // A page built after the switch is German too.
    root->router().go(QStringLiteral("/auth/home"));
    EXPECT_EQ(root->findChild<HomePage *>()->tagline()->text(), S().tagline());
    EXPECT_EQ(S().tagline(), QStringLiteral("Qorvin: Hören Sie auf Ihren Bauch"));
    EXPECT_EQ(root->findChild<HomePage *>()->findChild<AppScaffold *>()->title(),
              QStringLiteral("Startseite"));

    // The first window is destroyed before the next is built, so the language can come only from
    // the store.
    root.reset();
    // The first frame after a restart is already German.
    EXPECT_EQ(Qorvin(store).locale().name(), QStringLiteral("de_CH"));
    auto restarted = start(QStringLiteral("/auth/home"));
    // Loading the settings must not undo the language set at construction, so it is checked again
    // after start().
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return restarted->locale().name() == QStringLiteral("de_CH"); }, 2000));
    auto *navigation = qobject_cast<SideNavigation *>(restarted->router().currentPage());
    ASSERT_TRUE(navigation);
    EXPECT_EQ(navigation->destination(0)->label(), QStringLiteral("Startseite"));
    EXPECT_EQ(navigation->settingsButton()->label(), QStringLiteral("Einstellungen"));
}

// The toolkit's own file chooser speaks the interface language as well, including the type of
// a folder, which the toolkit's French catalogue lacks and ours supplies.
TEST_F(RootScreen, TheToolkitsFileChooserSpeaksTheInterfaceLanguage) {
    // A real folder, since the provider looks at the file system to tell a folder from a file.
    QTemporaryDir folder;
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("fr_CH"), QStringLiteral("Dossier")},
        {QStringLiteral("de_CH"), QStringLiteral("Verzeichnis")},
        {QStringLiteral("en_AU"), QStringLiteral("Folder")},
    };
    for (const auto &[code, folderType] : cases) {
        SCOPED_TRACE(code.toStdString());
        store.setString(QStringLiteral("selected_language_code"), code);
        auto root = start(QStringLiteral("/auth/home"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return root->locale().name() == code; }, 2000));
        // The provider translates the type through the translators installed in the application,
        // so the word shows which catalogue answered.
        EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(folder.path())), folderType);
    }
}

TEST_F(RootScreen, JobsReachTheMessengerThroughTheNavigatorKey) {
    // Outlives the window on purpose of the last check: the key must then give null again, so
    // whoever uses it has to test currentContext() each time.
    NavigatorKey key;
    EXPECT_EQ(key.currentContext(), nullptr);
    auto root = start(QStringLiteral("/auth/home"));
    key.attach(root.get(), root.get());
    ASSERT_TRUE(key.currentContext());
    key.currentContext()->showMessage(QStringLiteral("Copy failed"), true);
    EXPECT_TRUE(root->messenger()->bar()->isVisible());
    EXPECT_EQ(root->messenger()->bar()->text(), QStringLiteral("Copy failed"));
    EXPECT_TRUE(root->messenger()->bar()->property("isError").toBool());
    // Compares addresses: the context must hand out the window's own settings object, not a second
    // one.
    EXPECT_EQ(&key.currentContext()->settings(), &root->settings());
    root.reset();
    EXPECT_EQ(key.currentContext(), nullptr);
}

} // namespace
} // namespace qorvin
