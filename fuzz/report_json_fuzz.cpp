// The analysis program's report.json, counted as the overview counts it, on arbitrary bytes:
// it never builds a document, so nothing about the text can make it costly.
#include "store/report_counts.h"

#include <QByteArrayView>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView text(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (const std::optional<qorvin::ReportCounts> counts = qorvin::countReportEntries(text)) {
        // Every entry takes at least one byte of the text.
        if (counts->reported < 0 || counts->refused < 0 ||
            counts->reported + counts->refused > static_cast<qint64>(size))
            __builtin_trap();
    }
    return 0;
}
