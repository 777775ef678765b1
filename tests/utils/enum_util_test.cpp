#include "store/processing_state.h"
#include "utils/enum_util.h"

#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(EnumUtil, GetFromNameMatchesTheExactNameOnly) {
    const auto find = [](const QString &name) {
        return EnumUtil::getFromName(allProcessingStates, name, processingStateName);
    };
    EXPECT_EQ(find(QStringLiteral("allDone")), ProcessingState::allDone);
    EXPECT_EQ(find(QStringLiteral("error")), ProcessingState::error);
    EXPECT_EQ(find(QStringLiteral("alldone")), std::nullopt);
    EXPECT_EQ(find(QStringLiteral("Error")), std::nullopt);
    EXPECT_EQ(find(QString()), std::nullopt);
}

} // namespace
} // namespace qorvin
