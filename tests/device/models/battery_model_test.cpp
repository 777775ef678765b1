/*
 * Checks the text getBatteryPercentage gives for a voltage, from band edges to zero, negative and
 * non-finite input.
 */
#include "device/models/battery_model.h"

#include <gtest/gtest.h>

#include <limits>

namespace qorvin {
namespace {

TEST(BatteryModel, BandsAtTheirEdges) {
    // Zero of either sign is an error, while -5 and 0.5 count as empty. The infinities fall into
    // the outermost bands; NaN belongs to no band and has a text of its own.
    const std::vector<std::pair<double, QString>> cases{
        {0, "Error"},
        {-0.0, "Error"},
        {-5, "Empty"},
        {0.5, "Empty"},
        {3599.9, "Empty"},
        {3600, "20%"},
        {3699.99, "20%"},
        {3700, "40%"},
        {3800, "60%"},
        {3899, "60%"},
        {3900, "70%"},
        {4000, "80%"},
        {4099, "80%"},
        {4100, "90%"},
        {4129, "90%"},
        {4129.99, "90%"},
        {4130, "100%"},
        {6000, "100%"},
        {std::numeric_limits<double>::infinity(), "100%"},
        {-std::numeric_limits<double>::infinity(), "Empty"},
        {std::numeric_limits<double>::quiet_NaN(), "Unknown"},
    };
    for (const auto &[voltage, text] : cases)
        EXPECT_EQ(getBatteryPercentage(nullptr, voltage), text) << voltage;
}

} // namespace
} // namespace qorvin
