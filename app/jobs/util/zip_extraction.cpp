#include "jobs/util/zip_extraction.h"

#include "app_logger.h"
#include "jobs/util/file_copy.h"
#include "jobs/util/file_system_error.h"
#include "jobs/util/same_content.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <map>
#include <memory>
#include <sys/stat.h>
#include <vector>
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

// A raw entry name as a message shows it: bytes that are not printable ASCII as \xNN.
QString shownName(const QByteArray &rawName) {
    QString shown;
    for (const char c : rawName) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f)
            shown += QLatin1Char(c);
        else
            shown += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return shown;
}

using EntryPointer = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

EntryPointer openEntry(zip_t *archive, zip_uint64_t index, const QString &archivePath,
                       const QByteArray &rawName) {
    EntryPointer entry(zip_fopen_index(archive, index, 0), &zip_fclose);
    if (!entry)
        failArchive(archivePath, QStringLiteral("entry ") + shownName(rawName) +
                                     QStringLiteral(": ") +
                                     QString::fromUtf8(zip_strerror(archive)));
    return entry;
}

struct PlannedEntry {
    zip_uint64_t index;
    QByteArray rawName;
    QString name;
};

FileDigest unpackEntry(zip_t *archive, const PlannedEntry &planned, const QString &archivePath,
                       const QString &destination) {
    EntryPointer entry = openEntry(archive, planned.index, archivePath, planned.rawName);
    ReplacingFileWriter writer(destination);
    Sha256 hash;
    writer.hashInto(&hash);
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), buffer.data(), kChunk);
        if (got == 0)
            break;
        if (got < 0)
            failArchive(archivePath, QStringLiteral("entry ") + shownName(planned.rawName) +
                                         QStringLiteral(": ") +
                                         QString::fromUtf8(zip_file_strerror(entry.get())));
        writer.write(buffer.constData(), got);
    }
    writer.commit();
    const qint64 size = hash.size();
    return {size, hash.hexDigest()};
}

// Whether the entry's bytes equal the file at `path`.
bool entryEquals(zip_t *archive, const PlannedEntry &planned, const QString &archivePath,
                 const QString &path) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    QFile file(path);
    if (zip_stat_index(archive, planned.index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        !QFileInfo(path).isFile() || QFileInfo(path).size() != qint64(stat.size) ||
        !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    EntryPointer entry = openEntry(archive, planned.index, archivePath, planned.rawName);
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), buffer.data(), kChunk);
        if (got < 0)
            return false;
        if (got == 0)
            return file.atEnd();
        if (file.read(got) != QByteArrayView(buffer.constData(), got))
            return false;
    }
}

// The entries to unpack, in archive order, with their names decoded as the ZIP format says
// (UTF-8 when flagged or valid, else CP437). Fails when two would land on one name.
std::vector<PlannedEntry> planEntries(zip_t *archive, const QString &archivePath) {
    std::vector<PlannedEntry> planned;
    std::map<QString, QByteArray> rawByName;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const QByteArray raw = rawNameOf(archive, index);
        if (!isTopLevelEntryName(raw))
            continue;
        if (isSymbolicLink(archive, index)) {
            AppLogger::instance().debug(QStringLiteral("Skipping symbolic link in archive: ") +
                                        shownName(raw));
            continue;
        }
        const char *decoded = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
        const QString name = decoded ? QString::fromUtf8(decoded) : QString::fromLatin1(raw);
        if (name.contains(u'/') || name.contains(u'\\'))
            continue;
        const auto [at, inserted] = rawByName.emplace(name, raw);
        if (!inserted)
            failArchive(archivePath, QStringLiteral("entries ") + shownName(at->second) +
                                         QStringLiteral(" and ") + shownName(raw) +
                                         QStringLiteral(" would both be written as ") + name);
        planned.push_back({index, raw, name});
    }
    return planned;
}

} // namespace

bool isTopLevelEntryName(const QByteArray &rawName) {
    if (rawName.contains("__MACOSX/.") || rawName.contains('/') || rawName.contains('\\'))
        return false;
    // Hidden entries (resource forks like "._a.lmr", look-alikes of the export's own marker
    // files) are not recordings; "." and ".." go with them. The rest keep the written file
    // inside the export directory.
    return !rawName.isEmpty() && !rawName.startsWith('.') && !rawName.contains('\0');
}

void extractTopLevelEntries(const QString &archivePath, const QString &exportDir,
                            std::map<QString, FileDigest> *digests) {
    int openError = 0;
    zip_t *opened = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &openError);
    if (!opened)
        failArchive(archivePath, describeOpenError(openError));
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(opened, &zip_discard);

    const std::vector<PlannedEntry> planned = planEntries(archive.get(), archivePath);
    // A file already in the export is never replaced by different bytes: it may be the only
    // copy. Checked before anything is written.
    QStringList clashes;
    for (const PlannedEntry &entry : planned) {
        const QString target = exportDir + QLatin1Char('/') + entry.name;
        if (pathExists(target) && !entryEquals(archive.get(), entry, archivePath, target))
            clashes.append(entry.name);
    }
    if (!clashes.isEmpty())
        throw FileSystemError((QStringLiteral("Refused: ") + exportDir +
                               QStringLiteral(" already holds different files of the same name: ") +
                               clashes.join(QStringLiteral(", ")))
                                  .toStdString());
    for (const PlannedEntry &entry : planned) {
        const FileDigest digest = unpackEntry(archive.get(), entry, archivePath,
                                              exportDir + QLatin1Char('/') + entry.name);
        if (digests)
            (*digests)[entry.name] = digest;
    }
}

} // namespace qorvin
