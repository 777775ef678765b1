#pragma once

#include <QByteArrayView>

#include <optional>

namespace qorvin {

// How many entries the analysis program's report.json lists under "recordings" and "refused".
struct ReportCounts {
    qint64 reported = 0;
    qint64 refused = 0;
};

// The counts, when `text` is a JSON object whose "recordings" is a list ("refused" counts 0
// unless it is one); nothing otherwise. Counted as the text is read, without building a
// document: a report may be as large and as deeply nested as its program made it.
std::optional<ReportCounts> countReportEntries(QByteArrayView text);

} // namespace qorvin
