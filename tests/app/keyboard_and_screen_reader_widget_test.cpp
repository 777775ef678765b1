/*
 * Runs the application window against test services and checks what keyboard and screen reader
 * users meet: order and names of the Tab stops, roles, states and descriptions read through
 * QAccessible, and a visible sign of focus. Frame registers the services, and its start() returns
 * a window that is active and has its settings loaded; without an active window there is no focus
 * widget to begin from. tabRound() then walks the focus chain with Tab key events. The
 * CatalogueTexts tests do without that window and put the texts of the translation sources through
 * the buttons.
 */
#include "components/accessibility.h"
#include "components/async_button.h"
#include "components/info_icon.h"
#include "components/literal_text.h"
#include "components/navigation_button.h"
#include "core/app_paths.h"
#include "core/preference_store.h"
#include "core/service_registry.h"
#include "core/wait_for_task.h"
#include "filemanagement/pages/downloader_history_widget.h"
#include "l10n/app_locale.h"
#include "l10n/s.h"
#include "qorvin.h"
#include "router.h"
#include "routes.h"
#include "settings/views/analysis_settings_widget.h"
#include "settings/views/dropdowns.h"
#include "settings/views/settings_resources_widget.h"
#include "side_navigation.h"
#include "support/frame_services.h"
#include "support/test_support.h"
#include "test_paths.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <memory>

namespace qorvin {
namespace {

// The interface belongs to Qt's accessibility cache and goes with its widget, so callers must not
// delete it or keep it beyond the widget's life.
QAccessibleInterface *accessible(QWidget *widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

// An empty result covers both a widget without an interface and one without a name; callers treat
// the two alike.
QString accessibleName(QWidget *widget) {
    QAccessibleInterface *iface = accessible(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Every text of one catalogue in the sources.
QStringList catalogueTexts(const QString &localeName) {
    // Reads the translation source in the source tree, not a compiled catalogue: "de_CH" gives
    // assets/l10n/qorvin_de_CH.ts.
    QFile file(QStringLiteral(QORVIN_SOURCE_DIR "/assets/l10n/qorvin_%1.ts").arg(localeName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList texts;
    QXmlStreamReader xml(&file);
    // Set at each message and read at the translation inside it. A counted translation has to be
    // entered, not read whole, because readElementText() raises an error on child elements. A
    // message with two numerusform elements thus adds two texts, a plain one adds one.
    bool counted = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // A counted message holds one text per plural form.
        if (xml.name() == u"message")
            counted = xml.attributes().value(QLatin1String("numerus")) == u"yes";
        else if ((xml.name() == u"translation" && !counted) || xml.name() == u"numerusform")
            texts.append(xml.readElementText());
    }
    // atEnd() is also true after an error, so a malformed file ends the loop early and shows only
    // here.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return texts;
}

class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests read the location, the current page and the focus right after a key press, so
        // page changes must not be spread over an animation.
        Router::setAnimationsEnabled(false);
        test::registerFrameServices();
    }
    // Runs once the test body's locals are destroyed, so the window is gone before the services
    // are dropped.
    void TearDown() override { ServiceRegistry::instance().reset(); }

    // The language goes into the store before the window is built, as a choice from an earlier run
    // would. An empty `language` leaves the store as it is, and the locale is then not waited for.
    std::unique_ptr<Qorvin> start(const QString &location, const QString &language = {}) {
        if (!language.isEmpty())
            store.setString(QStringLiteral("selected_language_code"), language);
        auto root = std::make_unique<Qorvin>(store, location);
        root->resize(1366, 700);
        root->show();
        root->activateWindow();
        // QApplication::focusWidget() is null unless a window of the application is active, so the
        // focus tests cannot begin earlier.
        EXPECT_TRUE(QTest::qWaitForWindowActive(root.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return root->settings().isLoaded(); }, 2000));
        if (!language.isEmpty()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return root->locale().name() == language; }, 2000));
        }
        return root;
    }

    // The names of the Tab stops, in order, from the focused widget round to it again.
    static QStringList tabRound() {
        // Each pass notes the focused widget, then sends Tab. With five stops the fifth Tab comes
        // back to `first` and five names are returned. Without a focus widget the list is empty,
        // and the limit of 40 names ends a walk that never returns to its start.
        QStringList names;
        QWidget *first = QApplication::focusWidget();
        if (!first)
            return names;
        QWidget *current = first;
        do {
            QString name = accessibleName(current);
            // A stop without a name is kept under its class name, so it shows up in a compared
            // list; NoUnnamedContainerTakesTheFocus looks for this very prefix.
            names.append(name.isEmpty()
                             ? QStringLiteral("<unnamed %1>")
                                   .arg(QLatin1String(current->metaObject()->className()))
                             : name);
            QTest::keyClick(current, Qt::Key_Tab);
            current = QApplication::focusWidget();
        } while (current && current != first && names.size() < 40);
        return names;
    }

    // Null when the current page is not a SideNavigation.
    static SideNavigation *navigationOf(Qorvin &root) {
        return qobject_cast<SideNavigation *>(root.router().currentPage());
    }

    // Declared before the store, whose path lies in it: the folder exists before the store is
    // built and is removed after the store is gone.
    QTemporaryDir dir;
    PreferenceStore store{dir.filePath(QStringLiteral("settings.ini"))};
};

TEST_F(Frame, TheNavigationIsATabRoundOfNamedEntriesThatSayWhichPageIsCurrent) {
    struct Case {
        QString language;
        QString location;
        QStringList round; // from the control focused on opening
        QString current;   // the entry marked
    };
    // A page's own controls come before the navigation: on the French settings page six of them
    // precede the five entries, eleven stops in all. The device page begins at its own entry, so
    // the round runs on to the settings and wraps to "Startseite" last.
    const std::vector<Case> cases{
        {QStringLiteral("en_AU"),
         QStringLiteral("/auth/home"),
         {QStringLiteral("Home"), QStringLiteral("Device"), QStringLiteral("File Management"),
          QStringLiteral("Help"), QStringLiteral("Settings")},
         QStringLiteral("Home")},
        {QStringLiteral("de_CH"),
         QStringLiteral("/auth/device"),
         {QStringLiteral("Gerät"), QStringLiteral("Dateiverwaltung"), QStringLiteral("Hilfe"),
          QStringLiteral("Einstellungen"), QStringLiteral("Startseite")},
         QStringLiteral("Gerät")},
        {QStringLiteral("fr_CH"),
         QStringLiteral("/auth/settings"),
         {QStringLiteral("Politique de confidentialité"), QStringLiteral("Conditions générales"),
          QStringLiteral("Déconnexion"),
          // A selector says its value; its title comes through the "labelled by" relation.
          QStringLiteral("Français"), QStringLiteral("Plus d'informations"),
          QStringLiteral("Parcourir"), QStringLiteral("Accueil"), QStringLiteral("Dispositif"),
          QStringLiteral("Gestion des fichiers"), QStringLiteral("Aide"),
          QStringLiteral("Paramètres")},
         QStringLiteral("Paramètres")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        auto root = start(c.location, c.language);
        EXPECT_EQ(tabRound(), c.round);

        SideNavigation *navigation = navigationOf(*root);
        ASSERT_TRUE(navigation);
        // The five entries in tab order: the three numbered destinations, then help and settings.
        QList<NavigationButton *> entries{navigation->destination(0), navigation->destination(1),
                                          navigation->destination(2), navigation->helpButton(),
                                          navigation->settingsButton()};
        for (NavigationButton *entry : entries) {
            QAccessibleInterface *iface = accessible(entry);
            ASSERT_TRUE(iface);
            EXPECT_EQ(iface->role(), QAccessible::PageTab);
            // The expected state is worked out from the name, so the entry named in the case must
            // be both checked and selected, and the other four neither.
            const bool current = iface->text(QAccessible::Name) == c.current;
            EXPECT_EQ(bool(iface->state().checked), current) << entry->label().toStdString();
            EXPECT_EQ(bool(iface->state().selected), current) << entry->label().toStdString();
            EXPECT_TRUE(iface->state().focusable);
        }
        EXPECT_EQ(accessible(navigation->panel())->role(), QAccessible::PageTabList);
        EXPECT_FALSE(accessibleName(navigation->panel()).isEmpty());
        root.reset();
        store.setString(QStringLiteral("selected_language_code"), QStringLiteral("en_AU"));
    }
}

TEST_F(Frame, SpaceAndReturnChooseAnEntryAndTheNewPageTakesTheFocus) {
    auto root = start(QStringLiteral("/auth/home"));
    SideNavigation *navigation = navigationOf(*root);
    navigation->destination(1)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(root->router().location(), QStringLiteral("/auth/device"));
    // A page without controls of its own focuses its entry in the navigation.
    EXPECT_EQ(accessibleName(QApplication::focusWidget()), QStringLiteral("Device"));

    // The navigation is fetched again after each change of location, because the current page may
    // by then be another SideNavigation than the one held in `navigation`.
    navigationOf(*root)->settingsButton()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(root->router().location(), QStringLiteral("/auth/settings"));
    EXPECT_EQ(accessibleName(QApplication::focusWidget()), QStringLiteral("Privacy Policy"));
    EXPECT_TRUE(navigationOf(*root)->settingsButton()->isSelected());
    EXPECT_FALSE(navigationOf(*root)->helpButton()->isSelected());

    // Through the accessibility interface, as a screen reader presses it.
    QAccessibleInterface *help = accessible(navigationOf(*root)->helpButton());
    // Goes through the widget's action interface, so neither a key event nor the focus is
    // involved.
    help->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(root->router().location(), QStringLiteral("/auth/help"));
    EXPECT_TRUE(navigationOf(*root)->helpButton()->isSelected());
    // Help and settings are no numbered destinations, so no index is selected while one of them is
    // current.
    EXPECT_EQ(navigationOf(*root)->selectedIndex(), std::nullopt);
}

TEST_F(Frame, IconsAreNamedOrHiddenAndTheFixedSelectorSaysWhy) {
    auto root = start(QStringLiteral("/auth/settings"), QStringLiteral("de_CH"));
    // The page is opened in German. S() gives the texts of the language in force, and the German
    // literals among the checks make sure that this is not English.
    auto *analysis = root->findChild<AnalysisSettingsWidget *>();
    ASSERT_TRUE(analysis);

    // Local analysis is on: the crossed-out network symbol, and what it means.
    EXPECT_EQ(accessibleName(analysis->networkIcon()), S().analysisNetworkOff());

    InfoIcon *info = analysis->infoIcon();
    QAccessibleInterface *infoIface = accessible(info);
    EXPECT_EQ(infoIface->text(QAccessible::Name), QStringLiteral("Weitere Informationen"));
    EXPECT_EQ(infoIface->text(QAccessible::Description), S().analysisTooltip());
    EXPECT_TRUE(infoIface->state().focusable);
    EXPECT_EQ(info->toolTip(), S().analysisTooltip());

    // The selectors are labelled by their titles.
    const auto labelledBy = [](QWidget *widget) {
        // relations() filtered by Label yields the interfaces that label the widget. All their
        // names are collected, so a second, unwanted label would fail the comparison as surely as
        // a missing one.
        QStringList labels;
        for (const auto &[other, relation] : accessible(widget)->relations(QAccessible::Label))
            labels.append(other->text(QAccessible::Name));
        return labels;
    };
    EXPECT_EQ(labelledBy(analysis->languageDropdown()), QStringList{QStringLiteral("Sprache")});
    EXPECT_EQ(labelledBy(analysis->localAnalysisDropdown()),
              QStringList{QStringLiteral("Analyse lokal ausführen")});

    // The selector cannot be changed, so its reason must be reachable both ways: as a description
    // for screen readers and as a tooltip for the mouse.
    BooleanDropdown *fixed = analysis->localAnalysisDropdown();
    EXPECT_TRUE(accessible(fixed)->state().disabled);
    EXPECT_EQ(accessible(fixed)->text(QAccessible::Description), S().analysisLocalFixed());
    EXPECT_EQ(fixed->toolTip(), S().analysisLocalFixed());

    // Every icon without a name is hidden from screen readers.
    for (QLabel *label : root->findChildren<QLabel *>()) {
        // Labels without a pixmap are plain text and need no check here; hidden ones are passed
        // over as well.
        if (label->pixmap().isNull() || !label->isVisible())
            continue;
        QAccessibleInterface *iface = accessible(label);
        const bool named = !iface->text(QAccessible::Name).isEmpty();
        // The label is visible on screen at this point, so an invisible state in its interface
        // means that it is kept from screen readers alone.
        EXPECT_TRUE(named || iface->state().invisible) << label->objectName().toStdString();
        // Named and decorative must exclude each other: an icon that is both, or neither, fails.
        EXPECT_EQ(named, !accessibility::isDecorative(label));
    }

    // Switching the language renames them.
    [](SettingsCubit &s) -> QCoro::Task<> {
        // Only the local analysis setting changes here, not the language: the icon goes from the
        // "network off" name to the "network on" one, still in German. The cubit is a parameter
        // because the closure ends with the statement, while the coroutine may still be suspended.
        co_await s.setLocalAnalysisEnabled(false);
    }(root->settings());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return accessibleName(analysis->networkIcon()) == S().analysisNetworkOn(); }, 2000));
    EXPECT_EQ(S().analysisNetworkOn(), QStringLiteral("Die Analyse nutzt das Netzwerk"));
}

TEST_F(Frame, NoUnnamedContainerTakesTheFocus) {
    for (const QString &location :
         {QStringLiteral("/auth/home"), QStringLiteral("/auth/settings"),
          QStringLiteral("/auth/extractorHistory"), QStringLiteral("/auth/nowhere")}) {
        SCOPED_TRACE(location.toStdString());
        auto root = start(location);
        for (const QString &name : tabRound())
            EXPECT_FALSE(name.startsWith(QStringLiteral("<unnamed"))) << name.toStdString();
    }
}

// A store with a finished export and one in error, for the file-management pages.
void fillStore() {
    // Both exports lie under one date. The date and the "Walk" folder are repeated in
    // openHistory() and fileManagementLocations(), so they have to be changed together.
    const QString day = AppPaths::dataRoot() + QStringLiteral("/2024-03-05/");
    test::writeFile(day + QStringLiteral("Walk/a.lmr"), "rec");
    test::writeFile(day + QStringLiteral("Night/.4"));
    test::writeFile(day + QStringLiteral("Night/Error_log.txt"), "Exception: No .lmr files found");
}

// Shows the history's rows: waits for its first scan and opens the date.
void openHistory(Qorvin &root) {
    // Only one of the file-management pages needs to have the history; on a page without it there
    // is nothing to open and the helper returns quietly.
    auto *history = root.findChild<DownloaderHistoryWidget *>();
    if (!history)
        return;
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
    // the failure recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !history->isLoading(); }, 5000));
    history->setExpanded(QStringLiteral("2024-03-05"), true);
    // Lets events posted by the expansion be handled before the caller looks at the rows.
    QCoreApplication::processEvents();
}

QStringList fileManagementLocations() {
    const QString walk = AppPaths::dataRoot() + QStringLiteral("/2024-03-05/Walk");
    // The route objects write their own locations, so the paths to the export are encoded just as
    // the router reads them.
    ExtractorProcessRoute process;
    process.files = QStringList{walk + QStringLiteral("/a.lmr")};
    FileDownloaderRoute download{
        {}, walk, QStringLiteral("2024-03-05"), QStringLiteral("Walk"), QStringLiteral("allDone")};
    return {QStringLiteral("/auth/extractorHistory"), process.location(), download.location()};
}

TEST_F(Frame, TheFileManagementPagesIconsAreNamedOrHidden) {
    // The fixture's temporary folder holds only the settings file. The support folder is reached
    // through AppPaths, so it is emptied first to give the pages known content.
    QDir(AppPaths::supportDir()).removeRecursively();
    fillStore();
    for (const QString &location : fileManagementLocations()) {
        SCOPED_TRACE(location.toStdString());
        auto root = start(location);
        openHistory(*root);
        int pictures = 0;
        for (QLabel *label : root->findChildren<QLabel *>()) {
            if (label->pixmap().isNull() || !label->isVisible())
                continue;
            ++pictures;
            QAccessibleInterface *iface = accessible(label);
            const bool named = !iface->text(QAccessible::Name).isEmpty();
            EXPECT_TRUE(named || iface->state().invisible) << label->objectName().toStdString();
            EXPECT_EQ(named, !accessibility::isDecorative(label));
        }
        // Without this a page showing no icon at all would pass, since the loop would have checked
        // nothing.
        EXPECT_GT(pictures, 0);
    }
}

// Whatever takes the focus shows that it has it: each Tab stop looks different with the focus
// than without.
TEST_F(Frame, EveryTabStopOfTheFileManagementPagesShowsItsFocus) {
    QDir(AppPaths::supportDir()).removeRecursively();
    fillStore();
    for (const QString &location : fileManagementLocations()) {
        SCOPED_TRACE(location.toStdString());
        auto root = start(location);
        openHistory(*root);
        QWidget *first = QApplication::focusWidget();
        ASSERT_TRUE(first);
        QWidget *current = first;
        int stops = 0;
        do {
            // The picture is taken before the Tab key and compared with a second one of the same
            // widget after it. The order matters: once Tab is sent, `current` has lost the focus
            // and `next` has it.
            const QImage focused = current->grab().toImage();
            QTest::keyClick(current, Qt::Key_Tab);
            QWidget *next = QApplication::focusWidget();
            EXPECT_NE(current->grab().toImage(), focused)
                << accessibleName(current).toStdString() << " "
                << current->metaObject()->className();
            // `current` moves on only after the comparison. The count ends the walk after 60 stops
            // if the focus never comes back to `first`.
            current = next;
        } while (current && current != first && ++stops < 60);
    }
}

// Qt takes a single & in a button's text as the mark of an Alt shortcut and && as a written &, so
// each way of setting a text has to escape it. Both sides are checked: the stored text yields no
// shortcut, and the accessible name is the catalogue text unchanged.
TEST(CatalogueTexts, AreNeverReadAsShortcutMarkers) {
    QWidget host;
    auto *plain = new QPushButton(&host);
    auto *async = new AsyncButton({QString(), {}, AsyncButtonStyle::normal, true, {}}, &host);
    auto *entry = new NavigationButton(QPixmap(), NavigationButton::Shape::inline_, &host);
    int withAmpersand = 0;
    for (const QString &locale :
         {QStringLiteral("en_AU"), QStringLiteral("de_CH"), QStringLiteral("fr_CH")}) {
        for (const QString &text : catalogueTexts(locale)) {
            // Adds 1 for a text with an ampersand and 0 otherwise, so the final check can tell
            // whether the catalogues held a text that puts the escaping to the test.
            withAmpersand += text.contains(u'&');
            setButtonText(plain, text);
            async->setText(text);
            entry->setLabel(text);
            for (QAbstractButton *button :
                 {static_cast<QAbstractButton *>(plain), static_cast<QAbstractButton *>(async),
                  static_cast<QAbstractButton *>(entry)}) {
                EXPECT_TRUE(QKeySequence::mnemonic(button->text()).isEmpty()) << text.toStdString();
                EXPECT_EQ(accessibleName(button), text) << text.toStdString();
            }
        }
    }
    // "Terms & Conditions" at least.
    EXPECT_GE(withAmpersand, 1);
}

TEST(CatalogueTexts, TheTermsLinkReadsAsWritten) {
    // The resources widget needs a router, but no page is looked at, so both builders return bare
    // widgets.
    Router router({[](const RouteMatch &, Router &) { return new QWidget; },
                   [](const QString &, Router &) { return new QWidget; }},
                  QStringLiteral("/auth/home"));
    SettingsResourcesWidget resources(router);
    EXPECT_EQ(accessibleName(resources.termsButton()), S().terms());
    // Pins the wording, ampersand included. As no language is chosen in this test, it also expects
    // English to be in force.
    EXPECT_EQ(S().terms(), QStringLiteral("Terms & Conditions"));
    EXPECT_TRUE(QKeySequence::mnemonic(resources.termsButton()->text()).isEmpty());
}

} // namespace
} // namespace qorvin
