#include "auth/auth_bloc.h"
#include "auth/views/auth_page.h"
#include "auth/views/progress_dots.h"
#include "auth/views/web_sign_in_browser.h"
#include "components/language_change.h"
#include "components/load_failure_panel.h"
#include "components/snack_bar.h"
#include "config/env.h"
#include "core/navigator_key.h"
#include "core/preference_store.h"
#include "core/service_registry.h"
#include "core/system_clock.h"
#include "core/wait_for_task.h"
#include "fhir/repositories/practitioner_role_gql_repository.h"
#include "fhir/repositories/user_gql_repository.h"
#include "graphql/graphql_client.h"
#include "l10n/s.h"
#include "qorvin.h"
#include "router.h"
#include "settings/settings_cubit.h"
#include "support/test_support.h"

#include <QAccessible>
#include <QCoroTimer>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

// A provider that never signs anybody in: every sign-in gives no token. With `signInPage` set,
// a sign-in first shows that page in the window's sign-in browser, and fails when it is closed.
struct NoTokens : IdentityClient, IdentityClientSource {
    QCoro::Task<LoginResult> login() override {
        ++logins;
        if (signInPage.isValid()) {
            RootContext *context = ServiceRegistry::instance().get<NavigatorKey>().currentContext();
            QCoro::Task<std::optional<QUrl>> browsing = context->authorizationBrowser()->browse(
                signInPage, QUrl(QStringLiteral("http://127.0.0.1:9/callback")));
            const std::optional<QUrl> redirect = co_await browsing;
            if (!redirect)
                co_return LoginFailure{QStringLiteral("The sign-in page was closed")};
        }
        co_return LoginToken{};
    }
    QUrl signInPage;
    QCoro::Task<std::optional<QString>> getAccessToken() override { co_return std::nullopt; }
    QCoro::Task<> logout() override { co_return; }
    IdentityClient &getClient() override { return *this; }
    int logins = 0;
};

class SignInPage : public ::testing::Test {
protected:
    void SetUp() override {
        Router::setAnimationsEnabled(false);
        ServiceRegistry &registry = ServiceRegistry::instance();
        registry.reset();
        registry.registerLazy<NavigatorKey>([] { return std::make_unique<NavigatorKey>(); });
        bloc = &registry.registerEager(
            std::make_unique<AuthBloc>(clock, provider, roles, store, users));
        root = std::make_unique<Qorvin>(store);
        registry.get<NavigatorKey>().attach(root.get(), root.get());
        root->resize(1400, 900);
        root->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bloc->state().isUnauthenticated(); }, 2000));
    }
    void TearDown() override {
        root.reset();
        ServiceRegistry::instance().reset();
    }
    AuthPage *page() { return qobject_cast<AuthPage *>(root->router().currentPage()); }

    QTemporaryDir dir;
    PreferenceStore store{dir.filePath(QStringLiteral("settings.ini"))};
    SystemClock clock;
    NoTokens provider;
    GraphQlClient unused{QUrl(QStringLiteral("http://127.0.0.1:1/graphql")),
                         {},
                         HttpLogInterceptor(false, [](const QString &, bool) {})};
    PractitionerRoleGqlRepository roles{unused};
    UserGqlRepository users{unused};
    AuthBloc *bloc = nullptr;
    std::unique_ptr<Qorvin> root;
};

TEST_F(SignInPage, ShowsDotsWhileBusyAndTheButtonOtherwise) {
    ASSERT_TRUE(page());
    EXPECT_TRUE(page()->loginButton()->isVisible());
    EXPECT_TRUE(page()->registerNotice()->isVisible());
    EXPECT_FALSE(page()->busyIndicator()->isVisible());
    EXPECT_EQ(page()->loginButton()->text(), QStringLiteral("Login"));
    bloc->add(RequestSent{});
    EXPECT_FALSE(page()->loginButton()->isVisible());
    EXPECT_FALSE(page()->registerNotice()->isVisible());
    EXPECT_TRUE(page()->busyIndicator()->isVisible());
}

// A screen reader announces the busy dots in the interface language.
TEST_F(SignInPage, TheBusyDotsAreNamedInTheInterfaceLanguage) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("fr_CH"), QStringLiteral("Veuillez patienter")},
        {QStringLiteral("de_CH"), QStringLiteral("Bitte warten")},
        {QStringLiteral("en_AU"), QStringLiteral("Busy")},
    };
    for (const auto &[code, name] : cases) {
        QCoro::waitFor(S::load(AppLocale::fromLanguageCode(code)));
        announceLanguageChange();
        EXPECT_EQ(page()->busyIndicator()->accessibleName(), name) << code.toStdString();
    }
    QLocale::setDefault(QLocale::c());
}

// The dots stand still while something covers them (the sign-in page over the window) and
// move again once they can be seen.
TEST_F(SignInPage, CoveredDotsStandStill) {
    bloc->add(RequestSent{});
    ProgressDots *dots = page()->busyIndicator();
    ASSERT_TRUE(dots->isVisible());
    EXPECT_TRUE(dots->isAnimating());
    auto *cover = new QWidget(root.get());
    cover->setAutoFillBackground(true);
    cover->setGeometry(root->rect());
    cover->show();
    cover->raise();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dots->isAnimating(); }, 2000));
    delete cover;
    EXPECT_TRUE(QTest::qWaitFor([&] { return dots->isAnimating(); }, 2000));
    bloc->add(LoggedOut{});
}

// The identity provider unreachable when "Login" is pressed: our own message in the interface
// language, with Retry and Cancel, instead of the web engine's English error page; nothing
// moves while it waits for the user. Cancel returns to "Login".
TEST_F(SignInPage, AnUnreachableProviderGetsOurMessageWithRetryAndCancel) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    provider.signInPage =
        QUrl(QStringLiteral("http://127.0.0.1:%1/authorize").arg(closed.serverPort()));
    closed.close();
    auto *browser = static_cast<WebSignInBrowser *>(root->authorizationBrowser());
    const auto failureShown = [&] {
        return QTest::qWaitFor([&] { return browser->failurePanel() != nullptr; }, 30000);
    };
    bloc->authenticate();
    ASSERT_TRUE(failureShown());
    LoadFailurePanel *panel = browser->failurePanel();
    EXPECT_FALSE(root->findChild<QWidget *>(QStringLiteral("SignInWindowNotice"))->isVisible());
    ASSERT_TRUE(page()->busyIndicator()->isVisible()) << "the sign-in is still under way";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page()->busyIndicator()->isAnimating(); }, 2000));

    const struct {
        const char *locale;
        QString message;
        QString retry;
        QString cancel;
    } languages[] = {
        {"de_CH",
         "Die Anmeldeseite konnte nicht geladen werden. Prüfen Sie Ihre Internetverbindung und "
         "versuchen Sie es erneut.",
         "Erneut versuchen", "Abbrechen"},
        {"fr_CH",
         "La page de connexion n'a pas pu être chargée. Vérifiez votre connexion Internet et "
         "réessayez.",
         "Réessayer", "Annuler"},
        {"en_AU",
         "The sign-in page could not be loaded. Check your internet connection and try again.",
         "Retry", "Cancel"},
    };
    for (const auto &language : languages) {
        SCOPED_TRACE(language.locale);
        waitForTask(S::load(AppLocale::fromLanguageCode(QString::fromLatin1(language.locale))));
        announceLanguageChange();
        EXPECT_EQ(panel->message()->text(), language.message);
        EXPECT_EQ(panel->retryButton()->text(), language.retry);
        EXPECT_EQ(panel->cancelButton()->text(), language.cancel);
    }

    // Retry loads the page again (and here fails again).
    QTest::mouseClick(panel->retryButton(), Qt::LeftButton);
    EXPECT_FALSE(browser->failurePanel());
    EXPECT_TRUE(root->findChild<QWidget *>(QStringLiteral("SignInWindowNotice"))->isVisible());
    ASSERT_TRUE(failureShown());

    // The page's own program waits for the retry; Cancel ends it, and the web engine with it.
    EXPECT_TRUE(test::childRuns("qorvin_sign_in_page"));
    QTest::mouseClick(browser->failurePanel()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bloc->state().isUnauthenticated(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([] { return !test::childRuns("qorvin_sign_in_page"); }, 10000));
    EXPECT_TRUE(page()->loginButton()->isVisible());
    EXPECT_FALSE(page()->busyIndicator()->isVisible());
    EXPECT_EQ(provider.logins, 1);
}

TEST_F(SignInPage, EveryAuthenticatedStateGoesHome) {
    bloc->add(LoggedIn{QStringLiteral("Practitioner/1")});
    EXPECT_EQ(root->router().location(), QStringLiteral("/auth/home"));
    // Signing out returns to the sign-in page, through the side navigation's listener.
    bloc->add(LoggedOut{});
    EXPECT_EQ(root->router().stackLocations(), QStringList{QStringLiteral("/auth")});
    root->router().push(QStringLiteral("/terms-conditions"));
    bloc->add(LoggedIn{QStringLiteral("Practitioner/1")});
    EXPECT_EQ(root->router().location(), QStringLiteral("/auth/home"));
}

TEST_F(SignInPage, TheRegisterNoticeLinksOpenThePublicDocumentsInTheApp) {
    const QString html = authRegisterInfoHtmlData();
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"/terms-conditions\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"/privacy\"")));
    EXPECT_FALSE(html.contains(QStringLiteral("http")));
    Q_EMIT page()->registerNotice()->linkActivated(QStringLiteral("/privacy"));
    EXPECT_EQ(root->router().stackLocations(),
              (QStringList{QStringLiteral("/auth"), QStringLiteral("/privacy")}));
}

TEST_F(SignInPage, WithoutNetworkTheLoginButtonOnlyTellsSo) {
    const struct {
        const char *name;
        bool reachable;
        bool pageGoneFirst;
        int logins;
        bool message;
    } cases[] = {
        {"reachable", true, false, 1, false},
        {"no network", false, false, 0, true},
        {"no network, page gone meanwhile", false, true, 0, false},
    };
    const auto toldToCheckTheConnection = [&] {
        return root->messenger()->bar()->isVisible() &&
               root->messenger()->bar()->text() ==
                   QStringLiteral("Please check your internet connection");
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        provider.logins = 0;
        bool checked = false;
        auto *authPage = new AuthPage(bloc, root->router(),
                                      [reachable = c.reachable, &checked]() -> QCoro::Task<bool> {
                                          QTimer timer;
                                          timer.setSingleShot(true);
                                          timer.start(20);
                                          co_await timer;
                                          checked = true;
                                          co_return reachable;
                                      });
        authPage->onLoginPressed();
        if (c.pageGoneFirst)
            delete authPage;
        // The check's end, not a clock: what the page does then follows at once or not at all.
        ASSERT_TRUE(QTest::qWaitFor([&] { return checked; }, 10000));
        // The checks below say what differs when this ends without a match.
        static_cast<void>(QTest::qWaitFor(
            [&] { return provider.logins == c.logins && toldToCheckTheConnection() == c.message; },
            5000));
        EXPECT_EQ(provider.logins, c.logins);
        EXPECT_EQ(toldToCheckTheConnection(), c.message);
        if (!c.pageGoneFirst)
            delete authPage;
        root->messenger()->bar()->hide();
        EXPECT_TRUE(QTest::qWaitFor([&] { return bloc->state().isUnauthenticated(); }, 1000));
    }
}

// The sign-in page and the sign-in overlay speak the interface language: the register notice
// (with its two links), the overlay's "Cancel" and the names screen readers hear.
TEST_F(SignInPage, TheSignInTextsFollowTheInterfaceLanguage) {
    struct Case {
        QString language;
        QString notice;
        QString cancel;
        QString cancelName;
        QString overlayName;
    };
    const std::vector<Case> cases{
        {"de_CH",
         "Mit der Erstellung eines Kontos akzeptieren Sie die Nutzungsbedingungen und die "
         "Datenschutzerklärung",
         "Abbrechen", "Anmeldung abbrechen", "Anmeldeseite"},
        {"fr_CH",
         "En créant un compte, vous acceptez les Conditions d'utilisation et la Politique de "
         "confidentialité",
         "Annuler", "Annuler la connexion", "Page de connexion"},
        {"en_AU", "By creating an account you agree to the Terms of Service and Privacy Policy",
         "Cancel", "Cancel sign-in", "Sign-in page"},
    };
    QTemporaryDir site;
    const QString signIn = site.filePath(QStringLiteral("signin.html"));
    test::writeFile(signIn, "<html><body>Sign in</body></html>");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        waitForTask(root->settings().setLocale(QLocale(c.language)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return root->locale().name() == c.language; }, 2000));
        QLabel *notice = page()->registerNotice();
        EXPECT_EQ(QAccessible::queryAccessibleInterface(notice)->text(QAccessible::Name), c.notice);
        QTextDocument shown;
        shown.setHtml(notice->text());
        EXPECT_EQ(shown.toPlainText().simplified(), c.notice);
        // The links still lead to the app's own document pages.
        EXPECT_TRUE(notice->text().contains(QStringLiteral("href=\"/terms-conditions\"")));
        EXPECT_TRUE(notice->text().contains(QStringLiteral("href=\"/privacy\"")));

        WebSignInBrowser browser(root.get());
        std::optional<QUrl> redirect = QUrl(QStringLiteral("http://unset"));
        bool done = false;
        [](WebSignInBrowser &b, QUrl url, std::optional<QUrl> &out,
           bool &finished) -> QCoro::Task<> {
            out = co_await b.browse(url, QUrl(QStringLiteral("http://127.0.0.1:9/callback")));
            finished = true;
        }(browser, QUrl::fromLocalFile(signIn), redirect, done);
        ASSERT_TRUE(browser.page());
        auto *cancel =
            browser.page()->findChild<QPushButton *>(QStringLiteral("SignInCancelButton"));
        ASSERT_TRUE(cancel);
        EXPECT_EQ(cancel->text(), c.cancel);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(cancel)->text(QAccessible::Name),
                  c.cancelName);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(browser.page())->text(QAccessible::Name),
                  c.overlayName);
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
        EXPECT_EQ(redirect, std::nullopt);
    }
}

// The notice is a Tab stop for its links; with the focus it shows the ring every control shows.
TEST_F(SignInPage, TheRegisterNoticeShowsWhenItHasTheFocus) {
    QLabel *notice = page()->registerNotice();
    root->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root.get()));
    page()->loginButton()->setFocus();
    const QImage without = notice->grab().toImage();
    notice->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(notice->hasFocus());
    EXPECT_NE(notice->grab().toImage(), without);
}

// Without the organisation's configuration there is no AuthBloc: the sign-in page says so in
// the user's language, names the file and the check, and offers no sign-in.
TEST(SignInPageWithoutConfiguration, SaysSoAndKeepsLoginDisabled) {
    Router::setAnimationsEnabled(false);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qorvin.env"));
    Env::init(file);
    ASSERT_FALSE(Env::isConfigured());
    ServiceRegistry &registry = ServiceRegistry::instance();
    registry.reset();
    registry.registerLazy<NavigatorKey>([] { return std::make_unique<NavigatorKey>(); });
    PreferenceStore store{dir.filePath(QStringLiteral("settings.ini"))};
    auto root = std::make_unique<Qorvin>(store);
    registry.get<NavigatorKey>().attach(root.get(), root.get());
    root->resize(1400, 900);
    root->show();
    auto *page = qobject_cast<AuthPage *>(root->router().currentPage());
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->loginButton()->isEnabled());
    EXPECT_TRUE(page->configurationNotice()->isVisible());
    const struct {
        const char *locale;
        const char *words;
    } languages[] = {
        {"de_CH", "keine Konfiguration Ihrer Organisation"},
        {"fr_CH", "pas encore de configuration de votre organisation"},
        {"en_AU", "no organisation configuration yet"},
    };
    for (const auto &language : languages) {
        SCOPED_TRACE(language.locale);
        waitForTask(S::load(AppLocale::fromLanguageCode(QString::fromLatin1(language.locale))));
        announceLanguageChange();
        const QString text = page->configurationNotice()->text();
        EXPECT_TRUE(text.contains(QString::fromUtf8(language.words))) << text.toStdString();
        EXPECT_TRUE(text.contains(file)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("qorvin doctor"))) << text.toStdString();
    }
    QTest::mouseClick(page->loginButton(), Qt::LeftButton);
    EXPECT_FALSE(page->busyIndicator()->isVisible());
    root.reset();
    registry.reset();
}

} // namespace
} // namespace qorvin
