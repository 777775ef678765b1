#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace qorvin {

// Where one entry's data lies in a ZIP archive, as its central directory and local header say.
// libzip reads the same directory but does not tell where the data starts, which a copy of the
// data range in the kernel needs.
struct ZipEntryLayout {
    QByteArray rawName;
    quint16 flags = 0;  // general-purpose bits: 0x1 encrypted, 0x8 sizes in a data descriptor
    quint16 method = 0; // 0 stored, 8 deflated
    quint32 crc32 = 0;
    quint64 compressedSize = 0;
    quint64 size = 0;
    quint64 headerOffset = 0; // of the local header; the entry spans headerOffset..dataEnd()
    quint64 dataOffset = 0;
    quint64 dataEnd() const { return dataOffset + compressedSize; }
    bool encrypted() const { return flags & 0x1; }
    bool hasDataDescriptor() const { return flags & 0x8; }
};

// The entries of the plain ZIP archive open as `fd`, in central-directory order (libzip's
// index order). Nothing for anything else (ZIP64, a split archive, a directory or a local
// header that does not read): such archives are left to libzip alone.
std::optional<std::vector<ZipEntryLayout>> readZipLayout(int fd);

} // namespace qorvin
