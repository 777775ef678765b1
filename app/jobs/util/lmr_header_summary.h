#pragma once

#include "files/lmr_metadata.h"

#include <QJsonObject>
#include <QString>

namespace qorvin {

class FileFormat;

// A recording's header in printable form, shared by the `header` command and the analysis
// tool's report so both show the same values.
struct LmrHeaderSummary {
    QString magicNumberHex;
    quint32 fileVersion = 0;
    // ISO 8601 with milliseconds: "...Z" and with the local offset ("...+02:00").
    QString startTimeUtc;
    QString startTimeLocal;
    QString cpuid;
    LmrMetadata metadata;
    QString softwareVersion;
    qint64 payloadAddress = 0;
    qint64 payloadSize = 0;

    // Field names as the report and `--json` print them, in this order.
    QJsonObject toJson() const;
};

// `fileSize` is the recording's size in bytes; the payload is what follows the header.
LmrHeaderSummary summarize(const FileFormat &header, qint64 fileSize);

} // namespace qorvin
