/*
 * Checks that jsonShapeProblem accepts text within three limits, on depth, containers and values,
 * and names the problem otherwise.
 */
#include "files/json_shape.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <vector>

namespace qorvin {
namespace {

TEST(JsonShape, RefusesWhatWouldCostMoreThanItsLimits) {
    const JsonShapeLimits limits{3, 4, 12};
    struct Case {
        const char *name;
        QByteArray text;
        const char *problem; // empty: fine
    };
    // Each over-limit case breaks just one limit: four nested lists are still only four
    // containers. The outer list counts as well, so four inner lists make five containers and
    // twelve numbers make thirteen values.
    const std::vector<Case> cases{
        {"within every limit", R"({"a":[{"b":1}],"c":"d"})", ""},
        {"three levels", R"([[[1]]])", ""},
        {"four levels", R"([[[[1]]]])", "nested too deeply"},
        {"five containers", R"([[],[],[],[]])", "more lists and objects than it can hold"},
        {"thirteen values", "[1,2,3,4,5,6,7,8,9,10,11,12]", "more values than it can hold"},
        {"not JSON", "{", "not valid JSON"},
        {"garbage after", "[] x", "not valid JSON"},
        {"empty", "", "not valid JSON"},
    };
    for (const Case &c : cases) {
        // No problem comes back as an empty optional, which value_or turns into the empty text
        // that the table uses for "fine".
        const std::optional<QString> problem = jsonShapeProblem(c.text, limits);
        // Where the text stops being JSON is said too; that it is not is what counts here.
        EXPECT_EQ(problem.value_or(QString()).section(QStringLiteral(" ("), 0, 0),
                  QString::fromUtf8(c.problem))
            << c.name;
    }
}

} // namespace
} // namespace qorvin
