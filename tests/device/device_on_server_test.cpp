// The recorder's server lookup and registration, against the stand-in FHIR server with the
// recorder simulator as the recorder.
#include "core/wait_for_task.h"
#include "device/device_bloc_listener.h"
#include "device/device_cubit.h"
#include "device/device_registration.h"
#include "fhir/repositories/device_gql_repository.h"
#include "graphql/graphql_client.h"

#include "support/simulated_recorder.h"
#include "support/stand_in_servers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

constexpr int kPatience = 60000;
const QString kCpuID = QStringLiteral("3735928559");

// The sign-in state as AuthBloc publishes it, set by the test.
class SignIn : public StateHolder<AuthState> {
public:
    SignIn()
        : StateHolder<AuthState>(AuthState(Unauthenticated{})) {}
    void set(AuthState state) { publishAlways(std::move(state)); }
};

PractitionerRole roleOf(std::optional<QString> organisation) {
    PractitionerRole role;
    role.practitioner = Reference{.reference = QStringLiteral("Practitioner/p1")};
    if (organisation)
        role.organization = Reference{.reference = *organisation};
    return role;
}

AuthState signedIn(std::optional<QList<PractitionerRole>> roles = QList<PractitionerRole>{}) {
    return AuthState(Authenticated{.userReference = QStringLiteral("Practitioner/p1"),
                                   .practitionerRoles = std::move(roles)});
}

class DeviceOnServer : public ::testing::Test {
protected:
    void SetUp() override { servers.control({{QStringLiteral("reset"), true}}); }
    static void SetUpTestSuite() { servers_ = std::make_unique<test::StandInServers>(); }
    static void TearDownTestSuite() { servers_.reset(); }

    // The queries of one kind ("DeviceConnection", "DeviceCreate") the server has seen.
    QJsonArray requestsFor(const QString &operation) {
        QJsonArray matching;
        for (const QJsonValue &request : servers.requests())
            if (request.toObject().value(QStringLiteral("query")).toString().contains(operation))
                matching.append(request);
        return matching;
    }

    Device seed(const QString &identifier, const QString &owner) {
        Device device;
        device.identifier.append(Identifier{.value = identifier});
        device.owner = Reference{.reference = owner};
        return waitForTask(devices.create(device));
    }

    // A cubit that has checked the recorder once and published what it found.
    std::unique_ptr<DeviceCubit> checkedCubit() {
        auto cubit = std::make_unique<DeviceCubit>();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !cubit->state().isInitial(); }, kPatience));
        return cubit;
    }

    static inline std::unique_ptr<test::StandInServers> servers_;
    test::StandInServers &servers = *servers_;
    GraphQlClient client{
        servers.graphqlUrl(),
        []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("test-token"); },
        HttpLogInterceptor(false, [](const QString &, bool) {})};
    DeviceGqlRepository devices{client, std::make_unique<DeviceUpdateStream>()};
    SignIn auth;
};

bool waitForDeviceData(const DeviceCubit &cubit) {
    return QTest::qWaitFor(
        [&] {
            const device_state::Connected *connected = cubit.state().connected();
            return connected && connected->deviceData;
        },
        kPatience);
}

TEST_F(DeviceOnServer, AConnectedRecorderIsLookedUpByItsCpuID) {
    struct Case {
        const char *what;
        QStringList seededIdentifiers;
        // Index of the seeded device the lookup should give; -1 for none.
        int expected;
    };
    const std::vector<Case> cases{
        {"not registered", {}, -1},
        {"registered", {kCpuID}, 0},
        {"only another recorder registered", {"12345"}, -1},
        {"registered twice: the first match", {"12345", kCpuID, kCpuID}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        servers.control({{QStringLiteral("reset"), true}});
        QList<Device> seeded;
        for (const QString &identifier : c.seededIdentifiers)
            seeded.append(seed(identifier, QStringLiteral("Organization/o1")));
        auth.set(signedIn());
        test::SimulatedRecorder recorder;
        DeviceCubit cubit;
        DeviceBlocListener listener(cubit, auth, devices);
        ASSERT_TRUE(waitForDeviceData(cubit));
        const std::optional<QJsonObject> &found = cubit.state().connected()->deviceData->device;
        if (c.expected < 0)
            EXPECT_FALSE(found.has_value());
        else
            EXPECT_EQ(found, seeded[c.expected].toJson());
        const QJsonArray lookups = requestsFor(QStringLiteral("DeviceConnection"));
        ASSERT_EQ(lookups.size(), 1);
        EXPECT_TRUE(lookups[0]
                        .toObject()
                        .value(QStringLiteral("query"))
                        .toString()
                        .contains(QStringLiteral("identifier: \"3735928559\"")))
            << lookups[0].toObject().value(QStringLiteral("query")).toString().toStdString();
    }
}

TEST_F(DeviceOnServer, ARecorderFoundBeforeSignInIsLookedUpWhenTheUserArrives) {
    const Device registered = seed(kCpuID, QStringLiteral("Organization/o1"));
    test::SimulatedRecorder recorder;
    DeviceCubit cubit;
    DeviceBlocListener listener(cubit, auth, devices);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cubit.state().connected(); }, kPatience));
    QCoreApplication::processEvents();
    EXPECT_TRUE(requestsFor(QStringLiteral("DeviceConnection")).isEmpty());
    EXPECT_EQ(cubit.state().connected()->deviceData, nullptr);

    // Signed in, but the user reference is still unknown: no lookup yet.
    auth.set(AuthState(Authenticated{}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(requestsFor(QStringLiteral("DeviceConnection")).isEmpty());

    auth.set(signedIn());
    ASSERT_TRUE(waitForDeviceData(cubit));
    EXPECT_EQ(cubit.state().connected()->deviceData->device, registered.toJson());
}

TEST_F(DeviceOnServer, ARecorderWithoutCpuIDIsNeverLookedUp) {
    seed(QString(), QStringLiteral("Organization/o1"));
    auth.set(signedIn());
    test::SimulatedRecorder recorder({{"cpuid", ""}});
    DeviceCubit cubit;
    DeviceBlocListener listener(cubit, auth, devices);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cubit.state().connected(); }, kPatience));
    waitForTask(listener.getDeviceData(QString()));
    EXPECT_TRUE(requestsFor(QStringLiteral("DeviceConnection")).isEmpty());
    // Its registration stays unknown.
    EXPECT_EQ(cubit.state().connected()->deviceData, nullptr);
}

TEST_F(DeviceOnServer, AnAnswerAboutAnotherRecorderIsDropped) {
    seed(QStringLiteral("12345"), QStringLiteral("Organization/o1"));
    test::SimulatedRecorder recorder;
    DeviceCubit cubit;
    DeviceBlocListener listener(cubit, auth, devices);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cubit.state().connected(); }, kPatience));
    // A lookup still running for the recorder that was attached before this one.
    waitForTask(listener.getDeviceData(QStringLiteral("12345")));
    EXPECT_EQ(cubit.state().connected()->deviceData, nullptr);
}

// A failed lookup (the server answers with an error) is published as such, not left blank:
// the card can say so, and the next check of the recorder (Refresh) is published and looks it
// up again once the server answers.
TEST_F(DeviceOnServer, AFailedLookupIsToldAndTheNextCheckLooksAgain) {
    const Device registered = seed(kCpuID, QStringLiteral("Organization/o1"));
    servers.control({{QStringLiteral("graphqlError"), QStringLiteral("server down")}});
    auth.set(signedIn());
    test::SimulatedRecorder recorder;
    DeviceCubit cubit;
    DeviceBlocListener listener(cubit, auth, devices);
    ASSERT_TRUE(waitForDeviceData(cubit));
    const std::shared_ptr<const DeviceData> failed = cubit.state().connected()->deviceData;
    EXPECT_TRUE(failed->lookupFailed);
    EXPECT_FALSE(failed->device.has_value());
    EXPECT_EQ(requestsFor(QStringLiteral("DeviceConnection")).size(), 1);

    cubit.checkForDevice();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const device_state::Connected *connected = cubit.state().connected();
            return connected && connected->deviceData && !connected->deviceData->lookupFailed;
        },
        kPatience));
    EXPECT_EQ(cubit.state().connected()->deviceData->device, registered.toJson());
    EXPECT_EQ(requestsFor(QStringLiteral("DeviceConnection")).size(), 2);
}

TEST_F(DeviceOnServer, RegistrationCreatesTheDeviceForTheFirstOrganisation) {
    test::SimulatedRecorder recorder;
    const auto cubit = checkedCubit();
    const QList<PractitionerRole> roles{roleOf(std::nullopt), roleOf("Organization/a"),
                                        roleOf("Organization/b")};
    waitForTask(cubit->registerWith(signedIn(roles), devices));

    const QJsonArray creations = requestsFor(QStringLiteral("DeviceCreate"));
    ASSERT_EQ(creations.size(), 1);
    EXPECT_EQ(QJsonDocument(creations[0]
                                .toObject()
                                .value(QStringLiteral("variables"))
                                .toObject()
                                .value(QStringLiteral("entity"))
                                .toObject())
                  .toJson(QJsonDocument::Compact),
              QByteArray(R"({"identifier":[{"value":"3735928559"}],)"
                         R"("owner":{"reference":"Organization/a"}})"));
    const device_state::Connected *connected = cubit->state().connected();
    ASSERT_TRUE(connected && connected->deviceData && connected->deviceData->device);
    const Device stored = Device::fromJson(*connected->deviceData->device);
    EXPECT_TRUE(stored.id.has_value());
    EXPECT_EQ(stored.identifier.value(0).value, kCpuID);

    // The server now knows it: the next lookup finds it.
    const auto found = waitForTask(devices.search({.identifier = kCpuID}));
    ASSERT_EQ(found.edges.size(), 1);
    EXPECT_EQ(found.edges[0].resource, stored);
}

TEST_F(DeviceOnServer, RegistrationThatCannotStartLeavesStateAndServerAlone) {
    struct Case {
        const char *what;
        QJsonObject recorder;
        AuthState auth;
        // The error's text, or empty when the registration quietly does nothing.
        QString error;
    };
    const std::vector<Case> cases{
        {"no roles", {}, signedIn(), "No element"},
        {"no role with an organisation",
         {},
         signedIn(QList<PractitionerRole>{roleOf(std::nullopt), roleOf(std::nullopt)}),
         "No element"},
        {"roles not known", {}, signedIn(std::nullopt), ""},
        {"not signed in", {}, AuthState(Unauthenticated{}), ""},
        {"no recorder",
         {{"attached", false}},
         signedIn(QList<PractitionerRole>{roleOf("Organization/a")}),
         ""},
        {"no CPU id",
         {{"cpuid", ""}},
         signedIn(QList<PractitionerRole>{roleOf("Organization/a")}),
         "the recorder reports no CPU id, so it cannot be registered"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        servers.control({{QStringLiteral("reset"), true}});
        test::SimulatedRecorder recorder(c.recorder);
        const auto cubit = checkedCubit();
        const DeviceState before = cubit->state();
        QString error;
        try {
            waitForTask(cubit->registerWith(c.auth, devices));
        } catch (const std::exception &failure) {
            error = QString::fromUtf8(failure.what());
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(cubit->state(), before);
        EXPECT_TRUE(requestsFor(QStringLiteral("DeviceCreate")).isEmpty());
    }
}

} // namespace
} // namespace qorvin
