/*
 * Checks device registration from the choice of owner to the connected state. The first two tests
 * call plain functions that pick an organisation reference and build the JSON for a new device.
 * The last one drives a DeviceCubit with a simulated recorder: its `attached` flag moves the cubit
 * from disconnected to connected, and device data is published in both states to compare the
 * effect.
 */
#include "device/device_cubit.h"
#include "device/device_registration.h"

#include "support/simulated_recorder.h"

#include <QJsonDocument>
#include <QTest>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(DeviceRegistration, TheOrganisationOfTheFirstRoleThatHasOne) {
    using References = QList<std::optional<QString>>;
    const std::vector<std::pair<References, QString>> cases{
        {{"Organization/a"}, "Organization/a"},
        {{std::nullopt, "Organization/b", "Organization/c"}, "Organization/b"},
        // An empty reference text is still a reference.
        {{"", "Organization/d"}, ""},
    };
    for (const auto &[references, expected] : cases)
        EXPECT_EQ(firstOrganisationReference(references), expected);
    EXPECT_THROW(firstOrganisationReference({}), NoElementError);
    EXPECT_THROW(firstOrganisationReference({std::nullopt, std::nullopt}), NoElementError);
    try {
        // EXPECT_THROW looks only at the type, so the call is repeated here to read the message.
        firstOrganisationReference({});
    } catch (const NoElementError &error) {
        EXPECT_STREQ(error.what(), "No element");
    }
}

TEST(DeviceRegistration, TheNewDeviceHoldsOnlyItsIdentifierAndOwner) {
    EXPECT_EQ(QJsonDocument(newDeviceResource("3735928559", "Organization/7"))
                  .toJson(QJsonDocument::Compact),
              "{\"identifier\":[{\"value\":\"3735928559\"}],\"owner\":{\"reference\":"
              "\"Organization/7\"},\"resourceType\":\"Device\"}");
    EXPECT_TRUE(hasServerIdentity("42"));
    EXPECT_FALSE(hasServerIdentity(""));
}

TEST(DeviceRegistration, TheServersAnswerJoinsOnlyAConnectedState) {
    test::SimulatedRecorder recorder({{"attached", false}});
    DeviceCubit cubit;
    ASSERT_TRUE(QTest::qWaitFor([&] { return cubit.state().isDisconnected(); }, 60000));
    // With no recorder attached there is no connected state to hold the data, so publishing must
    // not create one.
    cubit.publishDeviceData("", std::make_shared<const DeviceData>());
    EXPECT_TRUE(cubit.state().isDisconnected());

    recorder.change({{"attached", true}});
    cubit.checkForDevice();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cubit.state().connected() != nullptr; }, 60000));
    // Copied before publishing, as the later comparison needs the old values.
    const DeviceState before = cubit.state();
    auto registered = std::make_shared<const DeviceData>(DeviceData{QJsonObject{{"id", "d1"}}});
    cubit.publishDeviceData("3735928559", registered);
    const device_state::Connected &after = *cubit.state().connected();
    EXPECT_EQ(after.deviceData, registered);
    // Only `deviceData` is replaced in the old state, so equality shows that publishing left the
    // other compared fields alone.
    device_state::Connected expected = *before.connected();
    expected.deviceData = registered;
    EXPECT_EQ(after, expected);
}

} // namespace
} // namespace qorvin
