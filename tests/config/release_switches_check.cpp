// The development switches compiled as in a release build and the package
// (QORVIN_DEVELOPMENT_SWITCHES=0): set or given, each is ignored and reported as ignored.
#include "config/env_choice.h"
#include "core/development_switches.h"

#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(ReleaseSwitches, EveryDevelopmentSwitchIsIgnoredAndReported) {
    ASSERT_FALSE(developmentSwitchesBuiltIn());
    const char *names[] = {"QORVIN_ENV_FILE", "QORVIN_IDENTITY_AUTHORITY", "QORVIN_SAMPLE_CARDS",
                           "QORVIN_RECORDER_SIMULATOR", "QORVIN_RECORDER_PORT"};
    for (const char *name : names)
        qunsetenv(name);
    EXPECT_TRUE(ignoredDevelopmentSwitches().isEmpty());

    for (const char *name : names) {
        qputenv(name, "http://127.0.0.1:9/elsewhere");
        EXPECT_EQ(developmentVariable(name), std::nullopt) << name;
        EXPECT_TRUE(ignoredDevelopmentSwitches().contains(QString::fromLatin1(name))) << name;
    }

    // --env is taken out of the arguments, so it never reads as one, and not followed.
    for (const QStringList &given :
         {QStringList{QStringLiteral("qorvin"), QStringLiteral("--env"), QStringLiteral("a.env"),
                      QStringLiteral("paths")},
          QStringList{QStringLiteral("qorvin"), QStringLiteral("--env=a.env"),
                      QStringLiteral("paths")}}) {
        QStringList arguments = given;
        EXPECT_EQ(takeEnvPath(arguments), QString()) << given.join(u' ').toStdString();
        EXPECT_EQ(arguments, (QStringList{QStringLiteral("qorvin"), QStringLiteral("paths")}));
    }
    const QStringList ignored = ignoredDevelopmentSwitches();
    EXPECT_EQ(ignored.count(QStringLiteral("--env")), 1) << ignored.join(u' ').toStdString();
    EXPECT_EQ(ignored.size(), 6) << ignored.join(u' ').toStdString();
    for (const char *name : names)
        qunsetenv(name);
}

} // namespace
} // namespace qorvin
