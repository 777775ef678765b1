#include "platform/web_engine_sandbox.h"

#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(WebEngineSandbox, AsRootTheEngineStartsOnlyWhenTheUserTurnedItsSandboxOff) {
    struct Case {
        const char *name;
        bool root;
        bool disableSandboxSet;
        const char *chromiumFlags;
        WebEngineSandbox expected;
    };
    const std::vector<Case> cases{
        {"a normal user", false, false, "", WebEngineSandbox::on},
        {"a normal user who turned it off", false, true, "--no-sandbox", WebEngineSandbox::on},
        {"root", true, false, "", WebEngineSandbox::refusedAsRoot},
        {"root with other flags", true, false, "--disable-gpu --no-sandboxes",
         WebEngineSandbox::refusedAsRoot},
        {"root, QTWEBENGINE_DISABLE_SANDBOX set", true, true, "", WebEngineSandbox::offAsRoot},
        {"root, --no-sandbox among the flags", true, false, "--disable-gpu --no-sandbox",
         WebEngineSandbox::offAsRoot},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            webEngineSandboxFor(c.root, c.disableSandboxSet, QString::fromLatin1(c.chromiumFlags)),
            c.expected)
            << c.name;
}

} // namespace
} // namespace qorvin
