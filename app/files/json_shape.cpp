/*
 * Walks a JSON text with nlohmann's SAX parser, building no document, and keeps the first reason
 * to reject it. The parser calls a handler for each event: scalars go through value(), opening
 * brackets through open(), closing ones through close(). A handler that returns false ends the
 * parse, so nothing after the first passed limit is examined, and jsonShapeProblem() returns the
 * reason left in problem_.
 */
#include "files/json_shape.h"

#include <nlohmann/json.hpp>

namespace qorvin {

namespace {

// Counts as it goes and stops at the first limit passed.
class ShapeCheck {
public:
    explicit ShapeCheck(const JsonShapeLimits &limits)
        : limits_(limits) {}

    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(nlohmann::json::number_integer_t) { return value(); }
    bool number_unsigned(nlohmann::json::number_unsigned_t) { return value(); }
    bool number_float(nlohmann::json::number_float_t, const std::string &) { return value(); }
    bool string(std::string &) { return value(); }
    bool binary(nlohmann::json::binary_t &) { return value(); }
    // Keys are not counted: {"a":1} makes two values, the object and the 1.
    bool key(std::string &) { return true; }
    bool start_object(std::size_t) { return open(); }
    bool start_array(std::size_t) { return open(); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string &, const nlohmann::json::exception &) {
        problem_ = QStringLiteral("not valid JSON (syntax error at byte %1)").arg(position);
        return false;
    }

    const std::optional<QString> &problem() const { return problem_; }

private:
    bool value() {
        if (++values_ <= limits_.maxValues)
            return true;
        problem_ = QStringLiteral("more values than it can hold");
        return false;
    }
    bool open() {
        // The depth is raised before the test, so a maxDepth of 1 admits [] and refuses [[]].
        if (++depth_ > limits_.maxDepth) {
            problem_ = QStringLiteral("nested too deeply");
            return false;
        }
        if (++containers_ > limits_.maxContainers) {
            problem_ = QStringLiteral("more lists and objects than it can hold");
            return false;
        }
        // A container is a value too: [[],[]] counts three containers and three values.
        return value();
    }
    bool close() {
        --depth_;
        return true;
    }

    JsonShapeLimits limits_;
    int depth_ = 0;
    qint64 containers_ = 0;
    qint64 values_ = 0;
    std::optional<QString> problem_;
};

} // namespace

std::optional<QString> jsonShapeProblem(QByteArrayView text, const JsonShapeLimits &limits) {
    ShapeCheck check(limits);
    const char *begin = text.data();
    // The result can be ignored, since each handler that returns false has set problem_ first.
    nlohmann::json::sax_parse(begin, begin + text.size(), &check);
    return check.problem();
}

} // namespace qorvin
