// What the window tells once at start: as root with the web engine's sandbox turned off, that
// the sign-in and document pages run without it.
#include "auth/auth_bloc.h"
#include "components/snack_bar.h"
#include "core/navigator_key.h"
#include "core/preference_store.h"
#include "core/service_registry.h"
#include "core/system_clock.h"
#include "fhir/repositories/practitioner_role_gql_repository.h"
#include "fhir/repositories/user_gql_repository.h"
#include "graphql/graphql_client.h"
#include "l10n/s.h"
#include "qorvin.h"
#include "router.h"
#include "startup_notices.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

namespace qorvin {
namespace {

struct NoTokens : IdentityClient, IdentityClientSource {
    QCoro::Task<LoginResult> login() override { co_return LoginToken{}; }
    QCoro::Task<std::optional<QString>> getAccessToken() override { co_return std::nullopt; }
    QCoro::Task<> logout() override { co_return; }
    IdentityClient &getClient() override { return *this; }
};

TEST(StartupNotices, AsRootWithoutTheSandboxTheWindowWarnsOnce) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root meets this";
    const QByteArray disable = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    Router::setAnimationsEnabled(false);
    QTemporaryDir dir;
    PreferenceStore store{dir.filePath(QStringLiteral("settings.ini"))};
    SystemClock clock;
    NoTokens provider;
    GraphQlClient unused{QUrl(QStringLiteral("http://127.0.0.1:1/graphql")),
                         {},
                         HttpLogInterceptor(false, [](const QString &, bool) {})};
    PractitionerRoleGqlRepository roles{unused};
    UserGqlRepository users{unused};
    ServiceRegistry &registry = ServiceRegistry::instance();
    registry.reset();
    registry.registerLazy<NavigatorKey>([] { return std::make_unique<NavigatorKey>(); });
    registry.registerEager(std::make_unique<AuthBloc>(clock, provider, roles, store, users));
    {
        Qorvin root(store);
        registry.get<NavigatorKey>().attach(&root, &root);
        root.resize(1400, 900);
        root.show();
        shell::showStartupNotices(root);
        QLabel *bar = root.messenger()->bar();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return bar->isVisible() && bar->text() == S().webEngineWithoutSandbox(); },
            3000));
        EXPECT_EQ(root.messenger()->queued(), 0) << "one notice, nothing else";
    }
    registry.reset();
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", disable);
}

} // namespace
} // namespace qorvin
