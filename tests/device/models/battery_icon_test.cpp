/*
 * Checks the icon and flag that batteryIconFor gives for a voltage, with values on and just below
 * the band edges.
 */
#include "device/models/battery_icon.h"

#include <gtest/gtest.h>

#include <limits>

namespace qorvin {
namespace {

TEST(BatteryIcon, BandsIncludeTheirLowerBound) {
    // A band starts at its lower bound: 3599.9 still gives battery_0_bar, 3600 gives
    // battery_1_bar. NaN fails every ordered comparison, so it needs an answer outside the bands.
    const std::vector<std::pair<double, BatteryIcon>> cases{
        {0, {"battery_alert_sharp", true}},
        {1, {"battery_0_bar", false}},
        {3599.9, {"battery_0_bar", false}},
        {3600, {"battery_1_bar", false}},
        {3700, {"battery_2_bar", false}},
        {3800, {"battery_3_bar", false}},
        {3900, {"battery_4_bar", false}},
        {4000, {"battery_5_bar", false}},
        {4100, {"battery_6_bar", false}},
        {4129, {"battery_6_bar", false}},
        {4130, {"battery_full", false}},
        {9999, {"battery_full", false}},
        {std::numeric_limits<double>::quiet_NaN(), {"battery_unknown", false}},
    };
    for (const auto &[voltage, icon] : cases)
        EXPECT_EQ(batteryIconFor(voltage), icon) << voltage;
}

} // namespace
} // namespace qorvin
