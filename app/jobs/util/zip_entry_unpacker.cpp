#include "jobs/util/zip_entry_unpacker.h"

#include "files/file_copy.h"
#include "files/file_system_error.h"
#include "jobs/util/archive_pass.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <isa-l/igzip_lib.h>
#include <unistd.h>
#include <zip.h>

namespace qorvin {

namespace {

constexpr zip_uint64_t kChunk = 1 << 20;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;

} // namespace

QString shownZipName(const QByteArray &rawName) {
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

void failArchive(const QString &archivePath, const QString &reason) {
    throw FileSystemError(
        (QStringLiteral("Cannot read archive ") + archivePath + QStringLiteral(": ") + reason)
            .toStdString());
}

ZipEntryUnpacker::ZipEntryUnpacker(QString archivePath, int archiveFd, ArchivePass *pass)
    : archivePath_(std::move(archivePath))
    , archiveFd_(archiveFd)
    , pass_(pass) {}

ZipEntryUnpacker::~ZipEntryUnpacker() {
    if (archive_)
        zip_discard(archive_);
}

ZipEntryPointer openZipEntry(zip *archive, quint64 index, const QString &archivePath,
                             const QByteArray &rawName) {
    ZipEntryPointer entry(zip_fopen_index(archive, index, 0), &zip_fclose);
    if (!entry)
        failArchive(archivePath, QStringLiteral("entry ") + shownZipName(rawName) +
                                     QStringLiteral(": ") +
                                     QString::fromUtf8(zip_strerror(archive)));
    return entry;
}

void ZipEntryUnpacker::failDeclaredSize(const PlannedEntry &entry, quint64 declared) const {
    failEntry(entry,
              QStringLiteral("unpacks to a size other than the declared %1 bytes").arg(declared));
}

void ZipEntryUnpacker::failEntry(const PlannedEntry &entry, const QString &reason) const {
    failArchive(archivePath_, QStringLiteral("entry ") + shownZipName(entry.rawName) +
                                  QStringLiteral(": ") + reason);
}

zip *ZipEntryUnpacker::archive() {
    // libzip's handles are not shared between threads: each worker opens its own, when an
    // entry first needs it.
    if (!archive_) {
        int error = 0;
        archive_ = zip_open(QFile::encodeName(archivePath_).constData(), ZIP_RDONLY, &error);
        if (!archive_) {
            zip_error_t described;
            zip_error_init_with_code(&described, error);
            const QString text = QString::fromUtf8(zip_error_strerror(&described));
            zip_error_fini(&described);
            failArchive(archivePath_, text);
        }
    }
    return archive_;
}

FileDigest ZipEntryUnpacker::unpack(const PlannedEntry &entry, const QString &destination) {
    const ZipEntryLayout *layout = entry.layout;
    if (layout && !layout->hasDataDescriptor()) {
        if (layout->method == kStored)
            return copyStored(entry, destination);
        if (layout->method == kDeflated)
            return inflate(entry, destination);
    }
    return stream(entry, destination);
}

FileDigest ZipEntryUnpacker::copyStored(const PlannedEntry &entry, const QString &destination) {
    const ZipEntryLayout &layout = *entry.layout;
    if (layout.compressedSize != layout.size)
        failEntry(entry, QStringLiteral("stored with %1 bytes but declared as %2")
                             .arg(layout.compressedSize)
                             .arg(layout.size));
    ReplacingFileWriter writer(destination);
    if (!pass_)
        writer.digestWritten(true);
    writer.copyRange(archiveFd_, qint64(layout.dataOffset), qint64(layout.size), archivePath_);
    const WrittenDigest digest = pass_ ? pass_->entryDigest(entry.index) : writer.finishDigest();
    if (digest.crc32 != layout.crc32)
        failEntry(entry, QStringLiteral("CRC error"));
    writer.commit();
    return digest.file;
}

FileDigest ZipEntryUnpacker::inflate(const PlannedEntry &entry, const QString &destination) {
    const ZipEntryLayout &layout = *entry.layout;
    const auto declaredSize = qint64(layout.size);
    if (!inflater_)
        inflater_ = std::make_unique<inflate_state>();
    inflate_state &state = *inflater_;
    isal_inflate_init(&state);
    state.crc_flag = ISAL_GZIP_NO_HDR; // raw deflate, with the CRC-32 ZIP uses

    QByteArray in(kChunk, Qt::Uninitialized);
    QByteArray out(kChunk, Qt::Uninitialized);
    ReplacingFileWriter writer(destination);
    Sha256 hash;
    writer.hashInto(&hash);
    auto readAt = static_cast<off_t>(layout.dataOffset);
    auto unread = qint64(layout.compressedSize);
    qint64 unpacked = 0;
    while (state.block_state != ISAL_BLOCK_FINISH) {
        if (state.avail_in == 0 && unread > 0) {
            const ssize_t got =
                ::pread(archiveFd_, in.data(),
                        static_cast<size_t>(std::min<qint64>(unread, kChunk)), readAt);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                failEntry(entry, got < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                         : QStringLiteral("Premature end of file"));
            state.next_in = reinterpret_cast<uint8_t *>(in.data());
            state.avail_in = static_cast<uint32_t>(got);
            readAt += got;
            unread -= got;
        }
        const uint32_t inBefore = state.avail_in;
        state.next_out = reinterpret_cast<uint8_t *>(out.data());
        state.avail_out = static_cast<uint32_t>(kChunk);
        const int result = isal_inflate(&state);
        const auto made = qint64(kChunk - state.avail_out);
        // Data that ends before its last block, or makes no progress, is as invalid as a bad
        // symbol.
        if (result < 0 || result == ISAL_NEED_DICT ||
            (made == 0 && state.avail_in == inBefore && (unread == 0 || inBefore > 0)))
            failEntry(entry, QStringLiteral("Compressed data invalid"));
        unpacked += made;
        if (unpacked > declaredSize)
            failDeclaredSize(entry, layout.size);
        writer.write(out.constData(), made);
    }
    if (unpacked != declaredSize)
        failDeclaredSize(entry, layout.size);
    if (state.crc != layout.crc32)
        failEntry(entry, QStringLiteral("CRC error"));
    writer.commit();
    const qint64 written = hash.size();
    return {written, hash.hexDigest()};
}

FileDigest ZipEntryUnpacker::stream(const PlannedEntry &entry, const QString &destination) {
    zip *handle = archive();
    const ZipEntryPointer file = openZipEntry(handle, entry.index, archivePath_, entry.rawName);
    zip_stat_t stat;
    zip_stat_init(&stat);
    const bool sizeKnown =
        zip_stat_index(handle, entry.index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE);

    ReplacingFileWriter writer(destination);
    Sha256 hash;
    writer.hashInto(&hash);
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer.data(), kChunk);
        if (got == 0)
            break;
        if (got < 0)
            failEntry(entry, QString::fromUtf8(zip_file_strerror(file.get())));
        writer.write(buffer.constData(), got);
    }
    if (sizeKnown && hash.size() != qint64(stat.size))
        failDeclaredSize(entry, stat.size);
    writer.commit();
    const qint64 written = hash.size();
    return {written, hash.hexDigest()};
}

} // namespace qorvin
