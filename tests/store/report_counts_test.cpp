#include "store/report_counts.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace qorvin {
namespace {

TEST(ReportCounts, CountsTheTopLevelListsWithoutBuildingTheReport) {
    struct Case {
        const char *name;
        QByteArray text;
        std::optional<std::pair<qint64, qint64>> counts;
    };
    const std::vector<Case> cases{
        {"the default tool's shape", R"({"recordings":[{"a":[1,2]},{}],"refused":[{}]})",
         std::pair<qint64, qint64>{2, 1}},
        {"nested entries count once", R"({"recordings":[[[[]]],[],3,"x",null]})",
         std::pair<qint64, qint64>{5, 0}},
        {"refused that is not a list counts 0", R"({"refused":{"a":1},"recordings":[]})",
         std::pair<qint64, qint64>{0, 0}},
        {"lists deeper in are not the report's", R"({"x":{"recordings":[1]},"recordings":[1]})",
         std::pair<qint64, qint64>{1, 0}},
        {"a later key replaces an earlier one", R"({"recordings":[1,2],"recordings":[1]})",
         std::pair<qint64, qint64>{1, 0}},
        {"recordings not a list", R"({"recordings":{"a":1}})", std::nullopt},
        {"a later recordings that is not a list", R"({"recordings":[1],"recordings":3})",
         std::nullopt},
        {"no recordings", R"({"rows":3})", std::nullopt},
        {"a list at the top", "[]", std::nullopt},
        {"not JSON", "not json", std::nullopt},
        {"cut short", R"({"recordings":[1,2)", std::nullopt},
        {"garbage after the object", R"({"recordings":[]} x)", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<ReportCounts> counts = countReportEntries(c.text);
        ASSERT_EQ(counts.has_value(), c.counts.has_value()) << c.name;
        if (!counts)
            continue;
        EXPECT_EQ(counts->reported, c.counts->first) << c.name;
        EXPECT_EQ(counts->refused, c.counts->second) << c.name;
    }
}

TEST(ReportCounts, ADeeplyNestedReportIsCountedInConstantMemory) {
    // A million levels: a document parser would refuse it or build a million containers.
    const qsizetype depth = 1'000'000;
    const QByteArray text =
        "{\"recordings\":[" + QByteArray(depth, '[') + QByteArray(depth, ']') + ",1]}";
    const std::optional<ReportCounts> counts = countReportEntries(text);
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->reported, 2);
}

} // namespace
} // namespace qorvin
