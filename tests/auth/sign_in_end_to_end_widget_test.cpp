// The whole sign-in as a user meets it: the app set up from a configuration file, "Login"
// pressed, the identity provider's page in the sign-in page's own program, its redirect caught,
// the user looked up on the FHIR server, and the home page shown. Real servers on loopback.
#include "auth/auth_bloc.h"
#include "auth/views/auth_page.h"
#include "auth/views/web_sign_in_browser.h"
#include "core/navigator_key.h"
#include "core/preference_store.h"
#include "core/service_registry.h"
#include "core/wait_for_task.h"
#include "qorvin.h"
#include "router.h"
#include "service_setup.h"
#include "support/stand_in_servers.h"
#include "support/test_support.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(SignInEndToEnd, LoginThroughTheWebViewEndsOnTheHomePage) {
    Router::setAnimationsEnabled(false);
    test::StandInServers servers;
    QTemporaryDir dir;
    const QString envPath = dir.filePath(QStringLiteral("env"));
    test::writeFile(envPath, "BASEURL_GRAPHQL=" + servers.graphqlUrl().toEncoded() +
                                 "\nAZURE_CLIENT_ID=qorvin-e2e\nAZURE_SCOPE=openid offline_access"
                                 "\nAZURE_TENANT=qorvin-dev\nAZURE_TOKEN_IDENTIFIER=qorvin-e2e"
                                 "\nAZURE_REDIRECT_URI=http://127.0.0.1:9/callback"
                                 "\nAZURE_B2C_POLICY=B2C_1_signin\n");
    qputenv("QORVIN_IDENTITY_AUTHORITY", servers.identityAuthority().toUtf8());
    ServiceRegistry &registry = ServiceRegistry::instance();
    registry.reset();
    waitForTask(setup({envPath}));
    qunsetenv("QORVIN_IDENTITY_AUTHORITY");

    {
        auto root = std::make_unique<Qorvin>(registry.get<PreferenceStore>());
        registry.get<NavigatorKey>().attach(root.get(), root.get());
        root->resize(1400, 900);
        root->show();
        AuthBloc &bloc = registry.get<AuthBloc>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bloc.state().isUnauthenticated(); }, 5000));
        auto *page = qobject_cast<AuthPage *>(root->router().currentPage());
        ASSERT_TRUE(page);
        QTest::mouseClick(page->loginButton(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return root->router().location() == QStringLiteral("/auth/home"); }, 30000));
        EXPECT_EQ(bloc.state().userId(), QStringLiteral("demo-practitioner"));
        // The page is gone once the redirect has been caught, and the web engine with it.
        EXPECT_FALSE(root->findChild<QWidget *>(QStringLiteral("SignInWebPage")));
        EXPECT_TRUE(QTest::qWaitFor([] { return !test::childRuns("qorvin_sign_in_page"); }, 10000));
        const QJsonArray seen = servers.requests();
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_TRUE(seen.last()
                        .toObject()
                        .value(QStringLiteral("authorization"))
                        .toString()
                        .startsWith(QStringLiteral("Bearer ")));
        waitForTask(bloc.logout());
        EXPECT_EQ(root->router().stackLocations(), QStringList{QStringLiteral("/auth")});
    }
    registry.reset();
}

} // namespace
} // namespace qorvin
