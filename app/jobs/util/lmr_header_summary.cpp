#include "jobs/util/lmr_header_summary.h"

#include "files/file_format.h"

namespace qorvin {

QJsonObject LmrHeaderSummary::toJson() const {
    return {
        {QStringLiteral("magicNumber"), magicNumberHex},
        {QStringLiteral("fileVersion"), static_cast<qint64>(fileVersion)},
        {QStringLiteral("startTimeUtc"), startTimeUtc},
        {QStringLiteral("startTimeLocal"), startTimeLocal},
        {QStringLiteral("cpuid"), cpuid},
        {QStringLiteral("cpuIdLong"), metadata.cpuIdLong},
        {QStringLiteral("cpuId"), metadata.cpuId},
        {QStringLiteral("softwareVersion"), softwareVersion},
        {QStringLiteral("payloadAddress"), payloadAddress},
        {QStringLiteral("payloadSize"), payloadSize},
    };
}

LmrHeaderSummary summarize(const FileFormat &header, qint64 fileSize) {
    const QDateTime local = header.initialTime();
    const QMap<QString, int> sw = header.swVersion();
    LmrHeaderSummary summary;
    summary.magicNumberHex = QString::fromLatin1(header.magicNumber().toHex());
    summary.fileVersion = header.fileVersion();
    summary.startTimeUtc = local.toUTC().toString(Qt::ISODateWithMs);
    // An explicit offset so the text says which local time it is.
    summary.startTimeLocal =
        local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
    summary.cpuid = QString::number(header.cpuid());
    summary.metadata = lmrMetadataOf(header.cpuid());
    summary.softwareVersion = QStringLiteral("%1.%2.%3")
                                  .arg(sw.value(QStringLiteral("major")))
                                  .arg(sw.value(QStringLiteral("minor")))
                                  .arg(sw.value(QStringLiteral("patch")));
    summary.payloadAddress = header.payloadAddress();
    summary.payloadSize = qMax<qint64>(0, fileSize - header.payloadAddress());
    return summary;
}

} // namespace qorvin
