#pragma once

#include "jobs/util/lmr_header_summary.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qorvin::tool {

struct ReportedRecording {
    QString fileName;
    LmrHeaderSummary header;
};

struct RefusedRecording {
    QString fileName;
    QString reason;
};

struct Report {
    QString exportDir;
    QList<ReportedRecording> recordings;
    QList<RefusedRecording> refused;
};

// Reads the header of every recording directly in `exportDir`, in name order.
Report buildReport(const QString &exportDir);

// One header row, then one row per readable recording (RFC 4180 quoting).
QByteArray toCsv(const Report &report);
QByteArray toJson(const Report &report);

} // namespace qorvin::tool
