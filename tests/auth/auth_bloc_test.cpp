#include "auth/auth_bloc.h"
#include "auth/authorization_token.h"
#include "auth/credential_store.h"
#include "auth/jwt_payload.h"
#include "auth/oauth_client_provider.h"
#include "core/preference_store.h"
#include "core/system_clock.h"
#include "core/wait_for_task.h"
#include "fhir/repositories/practitioner_role_gql_repository.h"
#include "fhir/repositories/user_gql_repository.h"
#include "graphql/graphql_client.h"
#include "support/http_authorization_browser.h"
#include "support/secret_service_stand_in.h"
#include "support/stand_in_servers.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

class FixedClock : public SystemClock {
public:
    QDateTime now() const override { return instant; }
    QDateTime instant = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
};

QString tokenWithPayload(const QByteArray &payloadJson) {
    const auto part = [](const QByteArray &b) {
        return QString::fromLatin1(
            b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return part(R"({"alg":"none"})") + u'.' + part(payloadJson) + QStringLiteral(".sig");
}

// The app's authentication parts wired as start-up wires them, against the stand-ins.
struct AuthWorld {
    // `tokenIdentifier` is new for every world unless given, so no tokens are shared by chance
    // when a secret service is running.
    explicit AuthWorld(test::StandInServers &servers,
                       std::shared_ptr<CredentialStore> store =
                           std::make_shared<CredentialStore>(QStringLiteral("qorvin-test")),
                       QString tokenIdentifier = QUuid::createUuid().toString())
        : provider(OAuthClientConfig{.clientId = QStringLiteral("qorvin-test-client"),
                                     .policy = QStringLiteral("B2C_1_signin"),
                                     .redirectUri = QStringLiteral("http://127.0.0.1:1/redirect"),
                                     .scope = QStringLiteral("openid offline_access"),
                                     .tokenIdentifier = tokenIdentifier},
                   QStringLiteral("B2C_1_signin"), servers.identityAuthority(), std::move(store))
        , client(
              servers.graphqlUrl(),
              [this]() -> QCoro::Task<std::optional<QString>> {
                  const std::optional<QString> token = co_await authorizationToken(*bloc);
                  co_return token;
              },
              HttpLogInterceptor(true, [this](const QString &line, bool) { log += line; }))
        , roles(client)
        , users(client)
        , preferences(dir.filePath(QStringLiteral("prefs.conf"))) {
        provider.getClient().setBrowser(&browser);
    }

    AuthBloc &start(IdentityClientSource *source = nullptr) {
        bloc = std::make_unique<AuthBloc>(clock, source ? *source : provider, roles, preferences,
                                          users);
        QObject::connect(bloc.get(), &StateHolderBase::changed,
                         [this] { states.append(bloc->state().toString()); });
        // The start-up check ends in a state other than Busy.
        QDeadlineTimer deadline(10000);
        while (bloc->state().isBusy() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        settle();
        return *bloc;
    }
    // Lets the start-up check and sign-outs started without waiting run to their end.
    void settle() {
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QTemporaryDir dir;
    SystemClock clock;
    test::HttpAuthorizationBrowser browser;
    OAuthClientProvider provider;
    QString log;
    GraphQlClient client;
    PractitionerRoleGqlRepository roles;
    UserGqlRepository users;
    PreferenceStore preferences;
    std::unique_ptr<AuthBloc> bloc;
    QStringList states;
};

class AuthBlocTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { servers_ = std::make_unique<test::StandInServers>(); }
    static void TearDownTestSuite() { servers_.reset(); }
    void SetUp() override { servers.control({{QStringLiteral("reset"), true}}); }

    static inline std::unique_ptr<test::StandInServers> servers_;
    test::StandInServers &servers = *servers_;
};

TEST(AuthBlocToken, ValidStrictlyBeforeExpiryAndNeverForUnreadableTokens) {
    FixedClock clock;
    const qint64 now = clock.instant.toSecsSinceEpoch();
    struct FailingSource : IdentityClientSource {
        IdentityClient &getClient() override { throw std::logic_error("not used"); }
    } source;
    // Anonymous, so the start-up check reaches neither the provider nor the server.
    GraphQlClient unused(QUrl(QStringLiteral("http://127.0.0.1:1/graphql")), {},
                         HttpLogInterceptor(false, [](const QString &, bool) {}));
    PractitionerRoleGqlRepository roles(unused);
    UserGqlRepository users(unused);
    QTemporaryDir dir;
    PreferenceStore preferences(dir.filePath(QStringLiteral("p.conf")));
    preferences.setBool(AuthBloc::anonymousLoginStorageKey, true);
    AuthBloc bloc(clock, source, roles, preferences, users);

    const struct {
        const char *name;
        std::optional<QString> token;
        bool valid;
    } cases[] = {
        {"expiry one second ahead",
         tokenWithPayload(QByteArray("{\"exp\":") + QByteArray::number(now + 1) + "}"), true},
        {"expiry half a second ahead",
         tokenWithPayload(QByteArray("{\"exp\":") + QByteArray::number(now) + ".5}"), true},
        // Payloads of every length: base64url without padding.
        {"unpadded payload",
         tokenWithPayload(QByteArray("{\"exp\":") + QByteArray::number(now + 1) + ",\"a\":1}"),
         true},
        {"unpadded payload, other length",
         tokenWithPayload(QByteArray("{\"exp\":") + QByteArray::number(now + 1) + ",\"ab\":1}"),
         true},
        {"expiry now", tokenWithPayload(QByteArray("{\"exp\":") + QByteArray::number(now) + "}"),
         false},
        {"expired", tokenWithPayload(QByteArray("{\"exp\":") + QByteArray::number(now - 1) + "}"),
         false},
        {"no exp", tokenWithPayload("{\"sub\":\"x\"}"), false},
        {"exp as text",
         tokenWithPayload(QByteArray("{\"exp\":\"") + QByteArray::number(now + 99) + "\"}"), false},
        {"payload a list", tokenWithPayload("[1]"), false},
        {"two parts", QStringLiteral("a.b"), false},
        {"payload not base64", QStringLiteral("a.!!!.c"), false},
        {"absent", std::nullopt, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bloc.isValidToken(c.token), c.valid) << c.name;
}

TEST(AuthStateTest, UserIdIsTheLastReferenceSegment) {
    EXPECT_EQ(AuthState(Authenticated{QStringLiteral("Practitioner/abc")}).userId(),
              QStringLiteral("abc"));
    EXPECT_EQ(AuthState(Authenticated{QStringLiteral("abc")}).userId(), QStringLiteral("abc"));
    EXPECT_EQ(AuthState(Authenticated{}).userId(), std::nullopt);
    EXPECT_TRUE(AuthState(Authenticated{}).isLoggedInAnonymously());
    EXPECT_EQ(AuthState(Unauthenticated{}).userId(), std::nullopt);
    EXPECT_FALSE(AuthState(Unauthenticated{}).isLoggedInAnonymously());
}

TEST_F(AuthBlocTest, AnonymousStartSendsNothingAndStaysSignedInOnExpiredTokens) {
    AuthWorld world(servers);
    world.preferences.setBool(AuthBloc::anonymousLoginStorageKey, true);
    AuthBloc &bloc = world.start();
    EXPECT_TRUE(bloc.state().isLoggedInAnonymously());
    EXPECT_EQ(bloc.state().userId(), std::nullopt);
    EXPECT_EQ(servers.requests().size(), 0);
    // Without a token, asking for one to send does not sign an anonymous user out.
    EXPECT_EQ(waitForTask(bloc.getAccessToken(true)), std::nullopt);
    world.settle();
    EXPECT_TRUE(bloc.state().isLoggedInAnonymously());
}

TEST_F(AuthBlocTest, SignInLooksTheUserUpThenRestartKeepsItAndSignOutForgetsIt) {
    auto store = std::make_shared<CredentialStore>(QStringLiteral("qorvin-test"));
    const QString tokens = QUuid::createUuid().toString();
    {
        AuthWorld world(servers, store, tokens);
        AuthBloc &bloc = world.start();
        ASSERT_FALSE(world.states.isEmpty());
        EXPECT_EQ(world.states.last(), QStringLiteral("Unauthenticated"));
        // Nobody is signed in: the start-up check sent no request.
        EXPECT_EQ(servers.requests().size(), 0);

        EXPECT_TRUE(waitForTask(bloc.authenticate()));
        ASSERT_TRUE(bloc.state().isAuthenticated());
        EXPECT_EQ(bloc.state().userId(), QStringLiteral("demo-practitioner"));
        EXPECT_EQ(bloc.state().authenticated()->practitionerRoles->size(), 2);
        EXPECT_EQ(world.preferences.getBool(AuthBloc::anonymousLoginStorageKey), false);
        const QJsonArray seen = servers.requests();
        ASSERT_EQ(seen.size(), 2);
        for (const QJsonValue &request : seen)
            EXPECT_TRUE(request.toObject()
                            .value(QStringLiteral("authorization"))
                            .toString()
                            .startsWith(QStringLiteral("Bearer ey")))
                << QJsonDocument(request.toObject()).toJson().toStdString();
        // The token goes to the server, never to the log, even with bodies logged.
        const QString token = *waitForTask(bloc.getAccessToken());
        EXPECT_FALSE(world.log.isEmpty());
        EXPECT_FALSE(world.log.contains(token));
        EXPECT_FALSE(world.log.contains(token.section(u'.', 1, 1)));
    }
    {
        AuthWorld restarted(servers, store, tokens);
        AuthBloc &bloc = restarted.start();
        ASSERT_FALSE(restarted.states.isEmpty());
        EXPECT_EQ(restarted.states.last(), QStringLiteral("Authenticated(userReference: "
                                                          "Practitioner/demo-practitioner, "
                                                          "practitionerRoles: 2 roles)"));
        waitForTask(bloc.logout());
        EXPECT_TRUE(bloc.state().isUnauthenticated());
        EXPECT_EQ(restarted.browser.cookieClears, 1);
        EXPECT_EQ(waitForTask(restarted.provider.getClient().getAccessToken()), std::nullopt);
    }
}

// A secret service whose unlock prompt never completes: start-up and sign-in end all the same,
// with the tokens in memory for the run; the sign-in asks the secret service once more.
TEST_F(AuthBlocTest, ASecretServiceThatNeverAnswersHoldsNeitherStartUpNorSignIn) {
    auto store = std::make_shared<test::SecretServiceStandIn>(std::chrono::milliseconds(200));
    store->neverAnswers = true;
    AuthWorld world(servers, store);
    AuthBloc &bloc = world.start();
    EXPECT_TRUE(bloc.state().isUnauthenticated()) << bloc.state().toString().toStdString();
    EXPECT_FALSE(store->isPersistent());

    const int asked = store->requests;
    EXPECT_TRUE(waitForTask(bloc.authenticate()));
    EXPECT_TRUE(bloc.state().isAuthenticated()) << bloc.state().toString().toStdString();
    EXPECT_GT(store->requests, asked) << "the sign-in asks the secret service again";
    EXPECT_TRUE(waitForTask(bloc.getAccessToken()).has_value()) << "kept in memory";
}

TEST_F(AuthBlocTest, SignInOutcomesFollowTheTokenAndTheServersAnswer) {
    const struct {
        const char *name;
        QJsonObject control;
        bool forged;
        bool result;
        bool authenticated;
    } cases[] = {
        {"Me null after a good sign-in", {{"meNull", true}}, false, true, false},
        {"expired token", {{"tokenExpiresIn", -5}}, false, true, false},
        {"token asking for a password reset", {{"isForgotPassword", true}}, false, true, false},
        {"redirect with a foreign state", {}, true, false, false},
        {"GraphQL failure during the lookup", {{"graphqlError", "down"}}, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        servers.control({{QStringLiteral("reset"), true}});
        servers.control(c.control);
        AuthWorld world(servers);
        AuthBloc &bloc = world.start();
        if (c.forged)
            world.browser.forgedRedirect =
                QUrl(QStringLiteral("http://127.0.0.1:1/redirect?code=stolen&state=other"));
        EXPECT_EQ(waitForTask(bloc.authenticate()), c.result);
        world.settle();
        EXPECT_EQ(bloc.state().isAuthenticated(), c.authenticated)
            << bloc.state().toString().toStdString();
        waitForTask(bloc.logout());
    }
}

// An identity client that always holds one token.
struct OneTokenClient : IdentityClient, IdentityClientSource {
    explicit OneTokenClient(QString t)
        : token(std::move(t)) {}
    QCoro::Task<LoginResult> login() override { co_return LoginToken{token}; }
    QCoro::Task<std::optional<QString>> getAccessToken() override {
        // A copy: co_return of a member would move from it.
        const std::optional<QString> given = token;
        co_return given;
    }
    QCoro::Task<> logout() override {
        ++logouts;
        co_return;
    }
    IdentityClient &getClient() override { return *this; }
    QString token;
    int logouts = 0;
};

TEST_F(AuthBlocTest, ForgotPasswordTokenSignsOutAndIsStillHandedOut) {
    const qint64 later = QDateTime::currentSecsSinceEpoch() + 600;
    OneTokenClient client(tokenWithPayload(QByteArray("{\"exp\":") + QByteArray::number(later) +
                                           ",\"isForgotPassword\":true}"));
    AuthWorld world(servers);
    AuthBloc &bloc = world.start(&client);
    const int logoutsBefore = client.logouts;
    EXPECT_EQ(waitForTask(bloc.getAccessToken(true)), client.token);
    // The sign-out was waited for: it has ended before the token was handed out.
    EXPECT_TRUE(bloc.state().isUnauthenticated());
    EXPECT_EQ(client.logouts, logoutsBefore + 1);
}

TEST_F(AuthBlocTest, TokensThatAreNotJwtsOrHaveABadFlagFailTheRequest) {
    for (const QString &token :
         {QStringLiteral("opaque"), tokenWithPayload("{\"exp\":1,\"isForgotPassword\":\"yes\"}")}) {
        OneTokenClient client(token);
        AuthWorld world(servers);
        AuthBloc &bloc = world.start(&client);
        EXPECT_TRUE(bloc.state().isUnauthenticated());
        EXPECT_THROW(waitForTask(bloc.getAccessToken(true)), TokenFormatError);
        UserGqlRepository users(world.client);
        EXPECT_THROW(waitForTask(users.myUserReference()), TokenFormatError);
    }
}

TEST_F(AuthBlocTest, WithoutAValidTokenRequestsGoOutWithoutAuthorization) {
    OneTokenClient client(tokenWithPayload("{\"exp\":1}"));
    AuthWorld world(servers);
    AuthBloc &bloc = world.start(&client);
    EXPECT_TRUE(bloc.state().isUnauthenticated());
    waitForTask(world.users.myUserReference());
    EXPECT_TRUE(
        servers.requests().last().toObject().value(QStringLiteral("authorization")).isNull());
    AuthWorld fresh(servers);
    fresh.start();
    waitForTask(fresh.users.myUserReference());
    EXPECT_TRUE(
        servers.requests().last().toObject().value(QStringLiteral("authorization")).isNull());
}

} // namespace
} // namespace qorvin
