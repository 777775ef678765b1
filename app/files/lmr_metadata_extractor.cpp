/*
 * Reads the CPU id from the header of a folder's first recording and gives it as two strings, the
 * whole id in hexadecimal and its low half in decimal.
 */
#include "files/lmr_metadata_extractor.h"

#include "files/file_format.h"
#include "files/file_util.h"
#include "files/job_exception.h"

namespace qorvin {

LmrMetadata extractMetadata(const QString &directory) {
    const QList<FileReference> files = getFilesInDirectory(directory);
    if (files.isEmpty())
        throw JobException(QStringLiteral("No files"));
    const FileFormat header(files.first().path);
    return lmrMetadataOf(header.cpuid());
}

// The unsigned cast keeps a negative id's bits: -1 gives sixteen F and 4294967295.
LmrMetadata lmrMetadataOf(qint64 cpuid) {
    return {
        QStringLiteral("%1").arg(static_cast<quint64>(cpuid), 16, 16, QLatin1Char('0')).toUpper(),
        QString::number(getCpuId(cpuid))};
}

quint32 getCpuId(qint64 cpuid) {
    return static_cast<quint32>(static_cast<quint64>(cpuid) & 0xFFFFFFFFu);
}

} // namespace qorvin
