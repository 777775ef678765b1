#include "jobs/util/zip_extraction.h"

#include "app_logger.h"
#include "jobs/util/file_copy.h"
#include "jobs/util/file_system_error.h"

#include <QFile>

#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace qorvin {

namespace {

constexpr zip_uint64_t kChunk = 1 << 20;

[[noreturn]] void failArchive(const QString &archivePath, const QString &reason) {
    throw FileSystemError(
        (QStringLiteral("Cannot read archive ") + archivePath + QStringLiteral(": ") + reason)
            .toStdString());
}

QString describeOpenError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

bool isSymbolicLink(zip_t *archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

QByteArray rawNameOf(zip_t *archive, zip_uint64_t index) {
    const char *name = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    return name ? QByteArray(name) : QByteArray();
}

void unpackEntry(zip_t *archive, zip_uint64_t index, const QString &archivePath,
                 const QString &destination) {
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(zip_fopen_index(archive, index, 0),
                                                             &zip_fclose);
    if (!entry)
        failArchive(archivePath, QString::fromUtf8(zip_strerror(archive)));
    ReplacingFileWriter writer(destination);
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), buffer.data(), kChunk);
        if (got == 0)
            break;
        if (got < 0)
            failArchive(archivePath, QString::fromUtf8(zip_file_strerror(entry.get())));
        writer.write(buffer.constData(), got);
    }
    writer.commit();
}

} // namespace

bool isTopLevelEntryName(const QByteArray &rawName) {
    if (rawName.contains("__MACOSX/.") || rawName.contains('/') || rawName.contains('\\'))
        return false;
    // The rest keep the written file inside the export directory.
    return !rawName.isEmpty() && rawName != "." && rawName != ".." && !rawName.contains('\0');
}

void extractTopLevelEntries(const QString &archivePath, const QString &exportDir) {
    int openError = 0;
    zip_t *opened = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &openError);
    if (!opened)
        failArchive(archivePath, describeOpenError(openError));
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(opened, &zip_discard);

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const QByteArray name = rawNameOf(archive.get(), index);
        if (!isTopLevelEntryName(name))
            continue;
        if (isSymbolicLink(archive.get(), index)) {
            AppLogger::instance().debug(QStringLiteral("Skipping symbolic link in archive: ") +
                                        QFile::decodeName(name));
            continue;
        }
        unpackEntry(archive.get(), index, archivePath,
                    exportDir + QLatin1Char('/') + QFile::decodeName(name));
    }
}

} // namespace qorvin
