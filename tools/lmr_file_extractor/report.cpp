#include "report.h"

#include "files/file_format.h"
#include "files/file_system_error.h"
#include "files/file_util.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace qorvin::tool {

namespace {

QString csvField(const QString &text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString reasonFor(const std::exception &failure) {
    if (dynamic_cast<const EOFError *>(&failure))
        return QStringLiteral("the file ends inside the header");
    return QString::fromUtf8(failure.what());
}

} // namespace

Report buildReport(const QString &exportDir) {
    Report report{exportDir, {}, {}};
    for (const FileReference &file : getFilesInDirectory(exportDir)) {
        try {
            const FileFormat header(file.path);
            report.recordings.append({file.name, summarize(header, QFileInfo(file.path).size())});
        } catch (const std::exception &failure) {
            report.refused.append({file.name, reasonFor(failure)});
        }
    }
    return report;
}

QByteArray toCsv(const Report &report) {
    QStringList lines{QStringLiteral("file_name,file_version,start_time_utc,start_time_local,"
                                     "cpu_id_long,cpu_id,software_version,payload_size_bytes")};
    for (const ReportedRecording &recording : report.recordings) {
        const LmrHeaderSummary &h = recording.header;
        lines.append(QStringList{csvField(recording.fileName), QString::number(h.fileVersion),
                                 h.startTimeUtc, h.startTimeLocal, h.metadata.cpuIdLong,
                                 h.metadata.cpuId, h.softwareVersion,
                                 QString::number(h.payloadSize)}
                         .join(u','));
    }
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QByteArray toJson(const Report &report) {
    QJsonArray recordings;
    for (const ReportedRecording &recording : report.recordings) {
        const LmrHeaderSummary &h = recording.header;
        recordings.append(QJsonObject{
            {QStringLiteral("fileName"), recording.fileName},
            {QStringLiteral("fileVersion"), static_cast<qint64>(h.fileVersion)},
            {QStringLiteral("startTimeUtc"), h.startTimeUtc},
            {QStringLiteral("startTimeLocal"), h.startTimeLocal},
            {QStringLiteral("cpuIdLong"), h.metadata.cpuIdLong},
            {QStringLiteral("cpuId"), h.metadata.cpuId},
            {QStringLiteral("softwareVersion"), h.softwareVersion},
            {QStringLiteral("payloadSizeBytes"), h.payloadSize},
        });
    }
    QJsonArray refused;
    for (const RefusedRecording &bad : report.refused)
        refused.append(QJsonObject{{QStringLiteral("fileName"), bad.fileName},
                                   {QStringLiteral("error"), bad.reason}});
    return QJsonDocument(QJsonObject{{QStringLiteral("recordings"), recordings},
                                     {QStringLiteral("refused"), refused}})
        .toJson(QJsonDocument::Indented);
}

} // namespace qorvin::tool
