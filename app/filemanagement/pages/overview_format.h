#pragma once

#include "store/export_overview.h"

#include <QString>

namespace qorvin {

// How the overview writes its values, in the interface language's format.

// A moment in local time with its time zone ("15/12/2026 14:05 AEDT").
QString localDateTimeText(qint64 msSinceEpoch);
QString localDateTimeText(const QDateTime &moment);
// Bytes as the interface language writes sizes ("1.5 MB", "1,5 Mo").
QString sizeText(qint64 bytes);
// A count with the language's digit grouping.
QString countText(qint64 count);
// The recorder's CPU id in its long and short form: "0EDCBA9876543210 (1,985,229,328)".
QString recorderText(const QString &cpuIdLong, const QString &cpuId);
// "No recording between 02:10 and 07:45 on 14/12/2026", naming the recorder when the export
// holds more than one.
QString gapText(const OverviewGap &gap, bool nameRecorder);

} // namespace qorvin
