#include "core/wait_for_task.h"
#include "service_setup.h"

#include "auth/auth_bloc.h"
#include "auth/oauth_client_provider.h"
#include "core/log_hub.h"
#include "core/navigator_key.h"
#include "core/preference_store.h"
#include "core/service_registry.h"
#include "core/system_clock.h"
#include "filemanagement/sd_cards_cubit.h"
#include "graphql/graphql_client.h"
#include "jobs/jobs_cubit.h"
#include "platform/usb_event_source.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

class Setup : public ::testing::Test {
protected:
    void SetUp() override { ServiceRegistry::instance().reset(); }
    void TearDown() override { ServiceRegistry::instance().reset(); }
    QString envFile(const QByteArray &content, const QString &name = QStringLiteral(".env")) {
        const QString path = dir.filePath(name);
        test::writeFile(path, content);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(Setup, ListensToTheUsbEventSourceItIsGiven) {
    ManualUsbEventSource *given = nullptr;
    waitForTask(setup({envFile("BASEURL_GRAPHQL=http://127.0.0.1:1/graphql\n"), [&given] {
                           auto source = std::make_unique<ManualUsbEventSource>();
                           given = source.get();
                           return source;
                       }}));
    EXPECT_EQ(&ServiceRegistry::instance().get<UsbEventSource>(), given);
}

// A detach re-reads the cards at once; an attach only after a moment, for the system to mount
// the card first.
TEST_F(Setup, UsbEventsReReadTheCards) {
    using namespace std::chrono_literals;
    ServiceRegistry &registry = ServiceRegistry::instance();
    SdCardsCubit &cards = registry.registerEager(
        std::make_unique<SdCardsCubit>(SdCardPollOptions{systemSdCardPlatform(), 10s, 1}, 300ms));
    ManualUsbEventSource source;
    listenToUsbEvents(source);

    cards.emit(SdCardList{});
    source.simulateDetach();
    EXPECT_EQ(cards.state(), std::nullopt) << "a detach looks again at once";

    cards.emit(SdCardList{});
    source.simulateAttach();
    EXPECT_EQ(cards.state(), SdCardList{}) << "an attach waits for the card to be mounted";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cards.state().has_value(); }, 3000));
}

TEST_F(Setup, FillsTheRegistryFromAValidConfiguration) {
    waitForTask(setup({envFile("BASEURL_GRAPHQL=http://127.0.0.1:1/graphql\n")}));
    ServiceRegistry &registry = ServiceRegistry::instance();
    EXPECT_EQ(registry.get<NavigatorKey>().currentContext(), nullptr) << "no context yet";
    EXPECT_TRUE(registry.get<JobsCubit>().state().isEmpty());
    EXPECT_TRUE(registry.isRegistered<PreferenceStore>());
    EXPECT_NO_THROW(registry.get<PreferenceStore>());
    EXPECT_NO_THROW(registry.get<SystemClock>());
    EXPECT_NO_THROW(registry.get<LogHub>());
    EXPECT_TRUE(registry.isRegistered<AuthBloc>());
}

// Without the organisation's configuration the app starts, but registers nothing that would
// contact a server: no GraphQL client, no sign-in.
TEST_F(Setup, WithoutAConfigurationNothingThatContactsAServerIsRegistered) {
    const std::vector<std::pair<const char *, QString>> cases{
        {"no file", dir.filePath(QStringLiteral("absent.env"))},
        {"every line commented out",
         envFile("#BASEURL_GRAPHQL=https://fhir.example.org/graphql\n\n",
                 QStringLiteral("commented.env"))},
    };
    for (const auto &[name, path] : cases) {
        ServiceRegistry::instance().reset();
        ASSERT_NO_THROW(waitForTask(setup({path}))) << name;
        ServiceRegistry &registry = ServiceRegistry::instance();
        EXPECT_TRUE(registry.isRegistered<JobsCubit>()) << name;
        EXPECT_FALSE(registry.isRegistered<GraphQlClient>()) << name;
        EXPECT_FALSE(registry.isRegistered<AuthBloc>()) << name;
        EXPECT_FALSE(registry.isRegistered<OAuthClientProvider>()) << name;
    }
}

TEST_F(Setup, StopsWithAMessageThatNamesTheProblem) {
    const std::vector<std::pair<const char *, QString>> cases{
        {"cannot be read", dir.path()},
        {"BASEURL_GRAPHQL", envFile("AZURE_TENANT=x\n", QStringLiteral("no-endpoint.env"))},
        {"BASEURL_GRAPHQL must be an https address",
         envFile("BASEURL_GRAPHQL=http://fhir.example.org/graphql\n",
                 QStringLiteral("plain-http.env"))},
        {"WEBSITE_BASE_URL must be an https address",
         envFile("BASEURL_GRAPHQL=http://127.0.0.1:1/graphql\n"
                 "WEBSITE_BASE_URL=http://qorvin.example.org\n",
                 QStringLiteral("plain-website.env"))},
        {"AZURE_AUTHORITY must be an https address",
         envFile("BASEURL_GRAPHQL=http://127.0.0.1:1/graphql\n"
                 "AZURE_AUTHORITY=http://login.example.org/t/B2C_1_x\n",
                 QStringLiteral("plain-authority.env"))},
    };
    for (const auto &[problem, path] : cases) {
        ServiceRegistry::instance().reset();
        try {
            waitForTask(setup({path}));
            ADD_FAILURE() << "set-up went on with a " << problem << " configuration";
        } catch (const StartupError &error) {
            EXPECT_NE(std::string(error.what()).find(problem), std::string::npos) << error.what();
        }
    }
}

TEST_F(Setup, APlainHttpIdentityAuthorityOffLoopbackStopsSetUpNamingTheVariable) {
    qputenv("QORVIN_IDENTITY_AUTHORITY", "http://id.example.org/tenant/B2C_1_signin");
    try {
        waitForTask(setup({envFile("BASEURL_GRAPHQL=http://127.0.0.1:1/graphql\n")}));
        ADD_FAILURE() << "set-up went on with a plain http identity provider";
    } catch (const StartupError &error) {
        EXPECT_NE(std::string(error.what()).find("QORVIN_IDENTITY_AUTHORITY must be an https"),
                  std::string::npos)
            << error.what();
    }
    qunsetenv("QORVIN_IDENTITY_AUTHORITY");
}

} // namespace
} // namespace qorvin
