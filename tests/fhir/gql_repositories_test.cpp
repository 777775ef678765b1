#include "core/wait_for_task.h"
#include "fhir/repositories/device_gql_repository.h"
#include "fhir/repositories/practitioner_role_gql_repository.h"
#include "fhir/repositories/to_fhir_graphql_mutation_json.h"
#include "fhir/repositories/user_gql_repository.h"
#include "graphql/graphql_client.h"
#include "graphql/graphql_error.h"
#include "support/stand_in_servers.h"

#include <QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

class GqlRepositories : public ::testing::Test {
protected:
    // The servers are shared, so switches such as "graphqlError" and the recorded requests of one
    // test must not reach the next. Tests that count requests from zero depend on it.
    void SetUp() override { servers.control({{QStringLiteral("reset"), true}}); }

    static void SetUpTestSuite() { servers_ = std::make_unique<test::StandInServers>(); }
    static void TearDownTestSuite() { servers_.reset(); }

    static inline std::unique_ptr<test::StandInServers> servers_;
    // Bound when the fixture object is made, which gtest does after SetUpTestSuite(), so the
    // pointer is already set.
    test::StandInServers &servers = *servers_;
    // Declared before the repositories that are built on it, so it is made before them and
    // destroyed after them.
    GraphQlClient client{
        servers.graphqlUrl(),
        []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("test-token"); },
        HttpLogInterceptor(false, [](const QString &, bool) {})};
    DeviceGqlRepository devices{client, std::make_unique<DeviceUpdateStream>()};
    PractitionerRoleGqlRepository roles{client};
    UserGqlRepository users{client};
};

Device deviceWithIdentifier(const QString &value, const QString &owner) {
    Device device;
    device.identifier.append(Identifier{.value = value});
    device.owner = Reference{.reference = owner};
    return device;
}

TEST_F(GqlRepositories, CreateSendsOnlyIdentifierAndOwnerThenSearchFindsIt) {
    // Watches the update stream from before the create, so the single published update must come
    // from it.
    QSignalSpy published(&devices.updates(), &DeviceUpdateStream::updates);
    const Device created = waitForTask(
        devices.create(deviceWithIdentifier(QStringLiteral("CPU-42"), "Organization/o1")));
    ASSERT_TRUE(created.id.has_value());
    EXPECT_EQ(created.identifier.value(0).value, QStringLiteral("CPU-42"));
    ASSERT_EQ(published.size(), 1);

    // Read before the searches below, because each of them adds a request and the last one would
    // no longer be the create.
    const QJsonObject entity = servers.requests()
                                   .last()
                                   .toObject()
                                   .value(QStringLiteral("variables"))
                                   .toObject()
                                   .value(QStringLiteral("entity"))
                                   .toObject();
    // QJsonObject writes its keys in sorted order, so the text can be compared exactly. Any
    // additional field, such as an id or a resource type, would show up here.
    EXPECT_EQ(
        QJsonDocument(entity).toJson(QJsonDocument::Compact),
        QByteArray(
            R"({"identifier":[{"value":"CPU-42"}],"owner":{"reference":"Organization/o1"}})"));

    const auto found = waitForTask(devices.search({.identifier = QStringLiteral("CPU-42")}));
    ASSERT_EQ(found.edges.size(), 1);
    // The whole device is compared, not just its id, so what the search reads must equal what the
    // create returned.
    EXPECT_EQ(found.edges[0].resource, created);
    EXPECT_EQ(found.count, 1);
    EXPECT_TRUE(
        waitForTask(devices.search({.identifier = QStringLiteral("other")})).edges.isEmpty());
}

TEST_F(GqlRepositories, EveryOperationPassesTheServersValidationWithHostileValues) {
    // Values that would break a query put together as text: quotes, a trailing backslash, control
    // characters, a variable's name, a piece that closes the arguments and opens another
    // selection, and an empty string. They have to travel as variables to arrive unchanged.
    const QStringList hostile{QStringLiteral("a\"b"),
                              QStringLiteral("back\\slash\\"),
                              QStringLiteral("line\nfeed\r\t"),
                              QStringLiteral("$entity"),
                              QStringLiteral("}) { Me { reference } } #"),
                              QString(QChar(1)),
                              QString()};
    for (const QString &value : hostile) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_NO_THROW(waitForTask(devices.search({.identifier = value})));
        EXPECT_NO_THROW(waitForTask(roles.search({.practitioner = value})));
        EXPECT_NO_THROW(waitForTask(devices.create(deviceWithIdentifier(value, value))));
    }
    // With every field blank the connection is called without "()", which GraphQL rejects.
    EXPECT_NO_THROW(waitForTask(devices.search({})));
    EXPECT_NO_THROW(waitForTask(roles.search({})));
    EXPECT_NO_THROW(waitForTask(users.myUserReference()));
    // A hostile value is a value: it finds the device created with it and nothing else.
    const auto found = waitForTask(devices.search({.identifier = hostile[4]}));
    ASSERT_EQ(found.edges.size(), 1);
    EXPECT_EQ(found.edges[0].resource.identifier.value(0).value, hostile[4]);
}

TEST_F(GqlRepositories, PractitionerRolesOfTheUserInServerOrder) {
    const auto cursor = waitForTask(
        roles.search({.practitioner = QStringLiteral("Practitioner/demo-practitioner")}));
    // The order is part of the check: the role with an organization comes first, and the second
    // has none, which must read as absent and not as an empty reference.
    ASSERT_EQ(cursor.edges.size(), 2);
    const PractitionerRole &ict = cursor.edges[0].resource;
    EXPECT_EQ(ict.id, QStringLiteral("role-ict"));
    EXPECT_EQ(ict.code.value(0).coding.value(0).code, QStringLiteral("ict"));
    EXPECT_EQ(ict.organization->reference, QStringLiteral("Organization/demo-clinic"));
    EXPECT_FALSE(cursor.edges[1].resource.organization.has_value());
    EXPECT_TRUE(waitForTask(roles.search({.practitioner = QStringLiteral("Practitioner/none")}))
                    .edges.isEmpty());
}

TEST_F(GqlRepositories, AGraphqlErrorFailsTheOperationWithThatError) {
    servers.control({{QStringLiteral("graphqlError"), QStringLiteral("Access denied")}});
    try {
        waitForTask(devices.search({.identifier = QStringLiteral("X")}));
        // Reached only when nothing was thrown. An exception of another type is not caught here
        // and fails the test as well.
        FAIL() << "the search gave a cursor";
    } catch (const GraphQlOperationError &error) {
        EXPECT_EQ(error.graphqlErrors(), QStringList{QStringLiteral("Access denied")});
    }
}

TEST_F(GqlRepositories, TransportFailureFailsTheOperation) {
    // Nothing is expected to listen on port 1 of the local host, so the connection is refused and
    // no GraphQL answer exists. The empty token source means no token is asked for.
    GraphQlClient closed(QUrl(QStringLiteral("http://127.0.0.1:1/graphql")), {},
                         HttpLogInterceptor(false, [](const QString &, bool) {}));
    UserGqlRepository unreachable(closed);
    try {
        waitForTask(unreachable.myUserReference());
        FAIL() << "no error";
    } catch (const GraphQlOperationError &error) {
        EXPECT_TRUE(error.transportError().has_value());
    }
}

TEST_F(GqlRepositories, ConcurrentUserLookupsShareOneQuery) {
    // Both lookups are started before either is waited for. A QCoro task begins to run when it is
    // called, so the first query is already under way when the second call comes.
    auto first = users.myUserReference();
    auto second = users.myUserReference();
    EXPECT_EQ(waitForTask(std::move(first)), QStringLiteral("Practitioner/demo-practitioner"));
    EXPECT_EQ(waitForTask(std::move(second)), QStringLiteral("Practitioner/demo-practitioner"));
    EXPECT_EQ(servers.requests().size(), 1);
    // The outcome is not kept: the next call asks again.
    waitForTask(users.myUserReference());
    EXPECT_EQ(servers.requests().size(), 2);
}

TEST_F(GqlRepositories, MeNullGivesAbsentAndTheNextCallAsksAgain) {
    servers.control({{QStringLiteral("meNull"), true}});
    // A null "Me" is a proper answer with nobody in it, so the result is absent and no error is
    // thrown. The second call must see the changed server, so the absent result may not be
    // remembered.
    EXPECT_EQ(waitForTask(users.myUserReference()), std::nullopt);
    servers.control({{QStringLiteral("meNull"), false}});
    EXPECT_EQ(waitForTask(users.myUserReference()),
              QStringLiteral("Practitioner/demo-practitioner"));
}

TEST_F(GqlRepositories, TheAuthorizationHeaderIsSentOnlyWithAToken) {
    GraphQlClient anonymous(
        servers.graphqlUrl(),
        []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; },
        HttpLogInterceptor(false, [](const QString &, bool) {}));
    UserGqlRepository anonymousUsers(anonymous);
    waitForTask(anonymousUsers.myUserReference());
    waitForTask(users.myUserReference());
    const QJsonArray seen = servers.requests();
    ASSERT_GE(seen.size(), 2);
    // The two lookups are the last two requests, the anonymous one first. The server records a
    // missing header as JSON null; a key that was not recorded at all would be undefined and fail
    // isNull().
    EXPECT_TRUE(seen[seen.size() - 2].toObject().value(QStringLiteral("authorization")).isNull());
    EXPECT_EQ(seen.last().toObject().value(QStringLiteral("authorization")).toString(),
              QStringLiteral("Bearer test-token"));
}

// An operation still waiting when its client goes (the registry drops the repositories, then the
// client) fails at once instead of staying suspended for good, and touches neither of them
// afterwards; its waiting frames end.
TEST(GraphQlClientLifetime, AnOperationUnderWayWhenTheClientGoesFailsAtOnce) {
    // Accepts the connection and never answers.
    QTcpServer silent;
    // Port 0 lets the system choose a free one, which is then read back for the address.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const QUrl endpoint(QStringLiteral("http://127.0.0.1:%1/graphql").arg(silent.serverPort()));
    const QString pause = QStringLiteral("slow token");
    const struct {
        const char *name;
        GraphQlClient::TokenSource tokens;
    } cases[] = {
        {"waiting for the answer", {}},
        {"waiting for the token",
         // Captures, so a source read after the client went would be caught.
         [pause]() -> QCoro::Task<std::optional<QString>> {
             // The token comes after 50 ms, which leaves time to destroy the client while the
             // operation is still waiting for it.
             QTimer timer;
             timer.setSingleShot(true);
             timer.start(50);
             co_await timer;
             co_return pause;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto client = std::make_unique<GraphQlClient>(
            endpoint, c.tokens, HttpLogInterceptor(false, [](const QString &, bool) {}));
        auto users = std::make_unique<UserGqlRepository>(*client);
        QCoro::Task<std::optional<QString>> lookup = users->myUserReference();
        // With no token source the request goes out directly. Waiting for the connection makes
        // sure that the client is destroyed with a request under way and not before it was sent.
        if (!c.tokens) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return silent.hasPendingConnections(); }, 5000));
        }
        // The repository refers to the client, so it goes first.
        users.reset();
        client.reset();
        if (!c.tokens) {
            // Checked without running the event loop: destroying the client must itself finish the
            // lookup. The token case is left out, since its operation may end only after the timer
            // has fired.
            ASSERT_TRUE(lookup.isReady()) << "still waiting for a reply that is gone";
        }
        try {
            waitForTask(std::move(lookup));
            ADD_FAILURE() << "the lookup gave an answer";
        } catch (const GraphQlOperationError &error) {
            // Both kinds of waiting end with the same error, so a caller need not know where the
            // operation stood.
            EXPECT_EQ(error.transportError(), QStringLiteral("the GraphQL client was closed"));
        }
    }
}

TEST(GqlAnswers, UnreadableAnswersFailTheSearch) {
    const struct {
        const char *name;
        const char *data;
        bool fails;
        int edges;
    } cases[] = {
        {"edges null", R"({"DeviceConnection":{"count":3,"edges":null}})", false, 0},
        {"no edges", R"({"DeviceConnection":{}})", false, 0},
        {"one edge", R"({"DeviceConnection":{"edges":[{"resource":{"id":"d","unknown":1}}]}})",
         false, 1},
        {"no data", "null", true, 0},
        {"no connection", R"({})", true, 0},
        {"count is text", R"({"DeviceConnection":{"count":"3"}})", true, 0},
        {"edge without resource", R"({"DeviceConnection":{"edges":[{"mode":"match"}]}})", true, 0},
        {"resource of the wrong type",
         R"({"DeviceConnection":{"edges":[{"resource":{"resourceType":"Patient"}}]}})", true, 0},
        {"identifier not a list",
         R"({"DeviceConnection":{"edges":[{"resource":{"identifier":{"value":"x"}}}]}})", true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The text is wrapped in an array and taken out again, so that a bare null can go through
        // the parser like the objects.
        const QJsonValue data =
            QJsonDocument::fromJson(QByteArray("[") + c.data + "]").array().at(0);
        if (c.fails) {
            EXPECT_THROW(readFhirSearchCursor<Device>(data, QStringLiteral("DeviceConnection")),
                         GraphQlAnswerError);
        } else {
            const auto cursor =
                readFhirSearchCursor<Device>(data, QStringLiteral("DeviceConnection"));
            EXPECT_EQ(cursor.edges.size(), c.edges);
        }
    }
}

// The names are dropped as keys, in nested objects and in objects inside lists. The strings "id"
// and "resourceType" in "tags" are values and must stay, and "extension" stays even when it is
// empty.
TEST(ToFhirGraphqlMutationJson, DropsIdAndResourceTypeAtEveryDepthAndKeepsTheRest) {
    const QJsonObject input = QJsonDocument::fromJson(R"({
        "resourceType": "Device", "id": "d1", "_status": {"id": "x", "extension": []},
        "identifier": [{"id": "i1", "value": "v", "extension": [{"id": "e", "url": "u"}]}],
        "owner": {"id": "o", "reference": "Organization/1"},
        "tags": ["id", "resourceType"], "status": "active"})")
                                  .object();
    const QJsonObject expected = QJsonDocument::fromJson(R"({
        "_status": {"extension": []},
        "identifier": [{"value": "v", "extension": [{"url": "u"}]}],
        "owner": {"reference": "Organization/1"},
        "tags": ["id", "resourceType"], "status": "active"})")
                                     .object();
    EXPECT_EQ(toFhirGraphqlMutationJson(input), expected);
}

TEST(FhirDevice, WritesOnlyPresentElementsAndReadsItBack) {
    Device device;
    device.identifier.append(Identifier{.value = QStringLiteral("v")});
    device.owner = Reference{.reference = QStringLiteral("Organization/1")};
    device.property.append(DeviceProperty{.valueQuantity = {Quantity{.value = 1.5}}});
    const QJsonObject json = device.toJson();
    // Elements that were not set are left out entirely and not written as null. "resourceType" is
    // written although the test never set it, and reading the result back must give an equal
    // device.
    EXPECT_EQ(
        QJsonDocument(json).toJson(QJsonDocument::Compact),
        QByteArray(R"({"identifier":[{"value":"v"}],"owner":{"reference":"Organization/1"},)"
                   R"("property":[{"valueQuantity":[{"value":1.5}]}],"resourceType":"Device"})"));
    EXPECT_EQ(Device::fromJson(json), device);
}

} // namespace
} // namespace qorvin
