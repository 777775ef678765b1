#include "store/report_counts.h"

#include <nlohmann/json.hpp>

namespace qorvin {

namespace {

class EntryCounter {
public:
    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(nlohmann::json::number_integer_t) { return value(); }
    bool number_unsigned(nlohmann::json::number_unsigned_t) { return value(); }
    bool number_float(nlohmann::json::number_float_t, const std::string &) { return value(); }
    bool string(std::string &) { return value(); }
    bool binary(nlohmann::json::binary_t &) { return value(); }
    bool key(std::string &name) {
        if (depth_ == 1)
            key_ = name;
        return true;
    }
    bool start_object(std::size_t) {
        value();
        if (depth_ == 0)
            rootIsObject_ = true;
        ++depth_;
        return true;
    }
    bool start_array(std::size_t) {
        value();
        // A later "recordings" or "refused" replaces an earlier one, as in a parsed document.
        if (depth_ == 1 && key_ == "recordings") {
            counting_ = &counts_.reported;
            recordingsIsList_ = true;
            *counting_ = 0;
        } else if (depth_ == 1 && key_ == "refused") {
            counting_ = &counts_.refused;
            *counting_ = 0;
        }
        ++depth_;
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string &, const nlohmann::json::exception &) {
        return false;
    }

    std::optional<ReportCounts> counts() const {
        if (!rootIsObject_ || !recordingsIsList_)
            return std::nullopt;
        return counts_;
    }

private:
    bool value() {
        if (depth_ == 1 && key_ == "recordings")
            recordingsIsList_ = false;
        if (depth_ == 1 && key_ == "refused")
            counts_.refused = 0;
        if (depth_ == 2 && counting_)
            ++*counting_;
        return true;
    }
    bool close() {
        if (--depth_ == 1)
            counting_ = nullptr;
        return true;
    }

    qint64 depth_ = 0;
    std::string key_;
    bool rootIsObject_ = false;
    bool recordingsIsList_ = false;
    qint64 *counting_ = nullptr;
    ReportCounts counts_;
};

} // namespace

std::optional<ReportCounts> countReportEntries(QByteArrayView text) {
    EntryCounter counter;
    const char *begin = text.data();
    if (!nlohmann::json::sax_parse(begin, begin + text.size(), &counter))
        return std::nullopt;
    return counter.counts();
}

} // namespace qorvin
