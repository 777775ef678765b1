// The development switches as the dev and sanitizer builds (where the tests run) have them.
// tests/config/release_switches_check.cpp checks the same calls compiled as a release build.
#include "config/env_choice.h"
#include "core/development_switches.h"

#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(DevelopmentSwitches, ADevelopmentBuildReadsThemAndIgnoresNone) {
    ASSERT_TRUE(developmentSwitchesBuiltIn());
    qputenv("QORVIN_SAMPLE_CARDS", "/tmp/card");
    EXPECT_EQ(developmentVariable("QORVIN_SAMPLE_CARDS"), QStringLiteral("/tmp/card"));
    qputenv("QORVIN_SAMPLE_CARDS", "");
    EXPECT_EQ(developmentVariable("QORVIN_SAMPLE_CARDS"), std::nullopt);
    qunsetenv("QORVIN_SAMPLE_CARDS");

    QStringList arguments{QStringLiteral("app"), QStringLiteral("--env"),
                          QStringLiteral("/tmp/a.env"), QStringLiteral("--report-startup")};
    EXPECT_EQ(takeEnvPath(arguments), QStringLiteral("/tmp/a.env"));
    EXPECT_EQ(arguments, (QStringList{QStringLiteral("app"), QStringLiteral("--report-startup")}));
    EXPECT_TRUE(ignoredDevelopmentSwitches().isEmpty());
}

} // namespace
} // namespace qorvin
