/*
 * Finds where each entry's data lies in a ZIP archive, reading through a file descriptor. The end
 * record is searched for in the file's tail and gives the place of the central directory; each
 * directory entry then leads to its local header, whose own lengths fix the start of the data.
 * Ranges are checked before they are read, and the first check that fails gives up the whole
 * archive, so the caller gets a full list or nothing. Reads name their offset and leave the
 * descriptor's position alone.
 */
#include "jobs/util/zip_layout.h"

#include <QtEndian>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvin {

namespace {

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kZip64Locator = 0x07064b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr qint64 kEndRecordSize = 22;
// The comment's length is a 16-bit field, so the end record starts at most 22 + 65535 = 65557
// bytes before the end of the file.
constexpr qint64 kLongestComment = 0xffff;
constexpr qint64 kDirectoryEntrySize = 46;
constexpr qint64 kLocalHeaderSize = 30;
constexpr qint64 kZip64LocatorSize = 20;

quint16 le16(const char *p) {
    return qFromLittleEndian<quint16>(p);
}

quint32 le32(const char *p) {
    return qFromLittleEndian<quint32>(p);
}

// Fills the whole buffer or fails: pread may return less than was asked for, so the loop goes on
// from where it stopped. Reaching the end of the file early counts as failure; a size of zero
// succeeds without reading.
bool readAt(int fd, qint64 offset, char *into, qint64 size) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, into, static_cast<size_t>(size), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        offset += got;
        size -= got;
    }
    return true;
}

} // namespace

std::optional<std::vector<ZipEntryLayout>> readZipLayout(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size < kEndRecordSize)
        return std::nullopt;
    const qint64 fileSize = info.st_size;

    // The end record is the last "PK\5\6" whose comment reaches exactly to the end.
    const qint64 tailSize = std::min(fileSize, kEndRecordSize + kLongestComment);
    QByteArray tail(tailSize, Qt::Uninitialized);
    if (!readAt(fd, fileSize - tailSize, tail.data(), tailSize))
        return std::nullopt;
    qint64 end = -1;
    // Starts at the last place where a full record fits, which keeps the read at p + 20 inside the
    // tail. With a 1000-byte file and a 5-byte comment the match is at 973, since 973 + 22 + 5 =
    // 1000.
    for (qint64 at = tailSize - kEndRecordSize; at >= 0; --at) {
        const char *p = tail.constData() + at;
        if (le32(p) == kEndOfDirectory && at + kEndRecordSize + le16(p + 20) == tailSize) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return std::nullopt;
    const char *record = tail.constData() + end;
    const qint64 endOffset = fileSize - tailSize + end;
    const quint16 disk = le16(record + 4), directoryDisk = le16(record + 6);
    const quint16 entriesHere = le16(record + 8), entries = le16(record + 10);
    const quint32 directorySize = le32(record + 12), directoryOffset = le32(record + 16);
    // ZIP64 marks its fields with all ones and puts a locator before the end record.
    if (disk != 0 || directoryDisk != 0 || entriesHere != entries || entries == 0xffff ||
        directorySize == 0xffffffff || directoryOffset == 0xffffffff)
        return std::nullopt;
    if (endOffset >= kZip64LocatorSize) {
        char locator[4];
        if (readAt(fd, endOffset - kZip64LocatorSize, locator, 4) && le32(locator) == kZip64Locator)
            return std::nullopt;
    }
    // Widened to 64 bits because the sum of two 32-bit values can wrap. The check also bounds the
    // buffer allocated next by the file's size.
    if (qint64(directoryOffset) + qint64(directorySize) > endOffset)
        return std::nullopt;

    QByteArray directory(directorySize, Qt::Uninitialized);
    if (!readAt(fd, directoryOffset, directory.data(), directorySize))
        return std::nullopt;
    std::vector<ZipEntryLayout> layout;
    layout.reserve(entries);
    qint64 at = 0;
    for (quint16 i = 0; i < entries; ++i) {
        if (at + kDirectoryEntrySize > directory.size())
            return std::nullopt;
        const char *p = directory.constData() + at;
        if (le32(p) != kDirectoryEntry)
            return std::nullopt;
        ZipEntryLayout entry;
        entry.flags = le16(p + 8);
        entry.method = le16(p + 10);
        entry.crc32 = le32(p + 16);
        entry.compressedSize = le32(p + 20);
        entry.size = le32(p + 24);
        const quint16 nameLength = le16(p + 28), extraLength = le16(p + 30),
                      commentLength = le16(p + 32);
        entry.headerOffset = le32(p + 42);
        const qint64 next = at + kDirectoryEntrySize + nameLength + extraLength + commentLength;
        // All ones would mean that the real value stands in a ZIP64 extra field; a nonzero value
        // at 34 means that the entry starts on another disk.
        if (next > directory.size() || entry.compressedSize == 0xffffffff ||
            entry.size == 0xffffffff || entry.headerOffset == 0xffffffff || le16(p + 34) != 0)
            return std::nullopt;
        entry.rawName = QByteArray(p + kDirectoryEntrySize, nameLength);
        at = next;

        char local[kLocalHeaderSize];
        if (entry.headerOffset + kLocalHeaderSize > directoryOffset ||
            !readAt(fd, qint64(entry.headerOffset), local, kLocalHeaderSize) ||
            le32(local) != kLocalHeader)
            return std::nullopt;
        // The local header's extra field may differ in length from the directory's, so its own
        // lengths count: header at 0, name 5, extra 28 gives 0 + 30 + 5 + 28 = 63.
        entry.dataOffset =
            entry.headerOffset + kLocalHeaderSize + le16(local + 26) + le16(local + 28);
        if (entry.dataEnd() > directoryOffset)
            return std::nullopt;
        layout.push_back(std::move(entry));
    }
    return layout;
}

} // namespace qorvin
