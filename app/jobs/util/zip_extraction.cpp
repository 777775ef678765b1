#include "jobs/util/zip_extraction.h"

#include "app_logger.h"
#include "files/file_copy.h"
#include "files/file_system_error.h"
#include "files/name_clash.h"
#include "files/parallel_work.h"
#include "files/same_content.h"
#include "jobs/util/archive_pass.h"
#include "jobs/util/zip_entry_unpacker.h"
#include "jobs/util/zip_layout.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace qorvin {

namespace {

constexpr zip_uint64_t kChunk = 1 << 20;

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
    const ZipEntryPointer entry =
        openZipEntry(archive, planned.index, archivePath, planned.rawName);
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
                                        shownZipName(raw));
            continue;
        }
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, 0, &stat) == 0 &&
            (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            failArchive(archivePath, QStringLiteral("entry ") + shownZipName(raw) +
                                         QStringLiteral(" is encrypted, which is not supported"));
        const char *decoded = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
        const QString name = decoded ? QString::fromUtf8(decoded) : QString::fromLatin1(raw);
        if (name.contains(u'/') || name.contains(u'\\'))
            continue;
        const auto [at, inserted] = rawByName.emplace(name, raw);
        if (!inserted)
            failArchive(archivePath, QStringLiteral("entries ") + shownZipName(at->second) +
                                         QStringLiteral(" and ") + shownZipName(raw) +
                                         QStringLiteral(" would both be written as ") + name);
        planned.push_back({index, raw, name, nullptr});
    }
    return planned;
}

// Points each planned entry at its data when the layout read matches what libzip read; with
// any difference the layout is not trusted and libzip reads everything.
void attachLayout(zip_t *archive, const std::vector<ZipEntryLayout> &layout,
                  std::vector<PlannedEntry> &planned) {
    if (zip_int64_t(layout.size()) != zip_get_num_entries(archive, 0))
        return;
    for (const PlannedEntry &entry : planned) {
        const ZipEntryLayout &span = layout[entry.index];
        zip_stat_t stat;
        zip_stat_init(&stat);
        const zip_uint64_t wanted =
            ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
        if (span.rawName != entry.rawName || zip_stat_index(archive, entry.index, 0, &stat) != 0 ||
            (stat.valid & wanted) != wanted || stat.size != span.size ||
            stat.comp_size != span.compressedSize || stat.crc != span.crc32 ||
            stat.comp_method != span.method)
            return;
    }
    for (PlannedEntry &entry : planned)
        entry.layout = &layout[entry.index];
}

// Entries whose bytes overlap are how an archive a few kilobytes long unpacks to gigabytes
// (each entry reusing the others' data); no archive a recorder's software writes has them.
void refuseOverlappingEntries(const std::vector<PlannedEntry> &planned,
                              const QString &archivePath) {
    std::vector<const PlannedEntry *> byOffset;
    for (const PlannedEntry &entry : planned) {
        if (entry.layout)
            byOffset.push_back(&entry);
    }
    std::sort(byOffset.begin(), byOffset.end(), [](const PlannedEntry *a, const PlannedEntry *b) {
        return a->layout->headerOffset < b->layout->headerOffset;
    });
    for (std::size_t i = 1; i < byOffset.size(); ++i) {
        const PlannedEntry &before = *byOffset[i - 1];
        const PlannedEntry &after = *byOffset[i];
        if (after.layout->headerOffset < before.layout->dataEnd())
            failArchive(archivePath, QStringLiteral("entries ") + shownZipName(before.rawName) +
                                         QStringLiteral(" and ") + shownZipName(after.rawName) +
                                         QStringLiteral(" overlap"));
    }
}

// Unpacks the planned entries in parallel, one file per thread at a time.
void unpackInParallel(const std::vector<PlannedEntry> &planned, const QString &archivePath,
                      int archiveFd, const QString &exportDir,
                      std::map<QString, FileDigest> *digests, ArchivePass *pass) {
    std::mutex mutex;
    forEachInParallel(planned.size(), fileWorkThreadsFor(planned.size()), [&]() -> ItemWork {
        auto unpacker = std::make_shared<ZipEntryUnpacker>(archivePath, archiveFd, pass);
        return [&, unpacker](std::size_t i) {
            const PlannedEntry &entry = planned[i];
            const FileDigest digest =
                unpacker->unpack(entry, exportDir + QLatin1Char('/') + entry.name);
            if (digests) {
                const std::lock_guard lock(mutex);
                (*digests)[entry.name] = digest;
            }
        };
    });
}

// The stored entries whose data lies where the layout says: the archive's one reading hashes
// them (the others are read by their own unpacking).
std::vector<ArchivePass::Range> storedRanges(const std::vector<PlannedEntry> &planned) {
    constexpr quint16 kStored = 0;
    std::vector<ArchivePass::Range> ranges;
    for (const PlannedEntry &entry : planned) {
        const ZipEntryLayout *layout = entry.layout;
        if (layout && !layout->hasDataDescriptor() && layout->method == kStored &&
            layout->compressedSize == layout->size)
            ranges.push_back({entry.index, qint64(layout->dataOffset), qint64(layout->size)});
    }
    return ranges;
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
                            std::map<QString, FileDigest> *digests,
                            std::optional<FileDigest> *archiveDigest) {
    int openError = 0;
    zip_t *opened = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &openError);
    if (!opened)
        failArchive(archivePath, describeOpenError(openError));
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(opened, &zip_discard);

    std::vector<PlannedEntry> planned = planEntries(archive.get(), archivePath);
    const int fd = ::open(QFile::encodeName(archivePath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        failArchive(archivePath, QString::fromLocal8Bit(std::strerror(errno)));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    const std::optional<std::vector<ZipEntryLayout>> layout = readZipLayout(fd);
    if (layout)
        attachLayout(archive.get(), *layout, planned);
    refuseOverlappingEntries(planned, archivePath);
    // Starts reading at once, beside the checks below.
    std::optional<ArchivePass> pass;
    if (archiveDigest)
        pass.emplace(fd, archivePath, storedRanges(planned));

    // A file already in the export is never replaced by different bytes: it may be the only
    // copy. Checked before anything is written.
    QStringList clashes;
    for (const PlannedEntry &entry : planned) {
        const QString target = exportDir + QLatin1Char('/') + entry.name;
        if (pathExists(target) && !entryEquals(archive.get(), entry, archivePath, target))
            clashes.append(entry.name);
    }
    if (!clashes.isEmpty())
        throw NameClash(exportDir, clashes);
    unpackInParallel(planned, archivePath, fd, exportDir, digests, pass ? &*pass : nullptr);
    if (pass)
        *archiveDigest = pass->archiveDigest();
}

} // namespace qorvin
