/*
 * Checks that mayRegisterDevices looks for the code "ict" in one exact place of a list of roles.
 */
#include "device/register_permission.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

QJsonArray roles(const char *json) {
    return QJsonDocument::fromJson(json).array();
}

TEST(RegisterPermission, OnlyAnIctCodingGrantsIt) {
    // The path is code, coding, code, in whichever role and coding it occurs, and the case of the
    // letters counts. "ict" under text or specialty grants nothing, and a plain string where a
    // list is expected gives false.
    const std::vector<std::pair<const char *, bool>> cases{
        {R"([{"code":[{"coding":[{"code":"ict"}]}]}])", true},
        {R"([{"code":[{"coding":[{"code":"doctor"}]}]},
             {"code":[{"coding":[{"system":"x"},{"code":"ict"}]}]}])",
         true},
        {R"([{"code":[{"coding":[{"code":"ICT"}]}]}])", false},
        {R"([{"code":[{"text":"ict"}]}])", false},
        {R"([{"specialty":[{"coding":[{"code":"ict"}]}]}])", false},
        {R"([{}])", false},
        {R"([])", false},
        {R"([{"code":"ict"}])", false},
    };
    for (const auto &[json, may] : cases)
        EXPECT_EQ(mayRegisterDevices(roles(json)), may) << json;
}

} // namespace
} // namespace qorvin
