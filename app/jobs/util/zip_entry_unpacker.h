#pragma once

#include "files/sha256.h"
#include "jobs/util/zip_layout.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct zip;
struct zip_file;
struct inflate_state;

namespace qorvin {

class ArchivePass;

// A raw entry name as a message shows it: bytes that are not printable ASCII as \xNN.
QString shownZipName(const QByteArray &rawName);

// Fails with FileSystemError "Cannot read archive PATH: REASON".
[[noreturn]] void failArchive(const QString &archivePath, const QString &reason);

using ZipEntryPointer = std::unique_ptr<zip_file, int (*)(zip_file *)>;

// Opens entry `index` of `archive` through libzip. Fails with FileSystemError "Cannot read
// archive PATH: entry NAME: REASON".
ZipEntryPointer openZipEntry(zip *archive, quint64 index, const QString &archivePath,
                             const QByteArray &rawName);

// One archive entry to unpack: its libzip index, raw and decoded name, and where its data lies
// when the archive's layout could be read.
struct PlannedEntry {
    quint64 index = 0;
    QByteArray rawName;
    QString name;
    const ZipEntryLayout *layout = nullptr;
};

// Unpacks entries of one archive into files, one at a time; one per worker thread. Stored
// entries are copied in the kernel and their CRC-32 and SHA-256 read back from the page cache,
// or, with an ArchivePass over the same archive, taken from that pass's one reading;
// deflated entries stream through ISA-L's inflate, which also gives their CRC-32; everything
// else (data descriptors, anything the layout does not cover) streams through libzip. Memory
// stays a couple of pieces per entry whatever the sizes. Every entry's CRC-32 and size are
// checked before its file gets its final name.
class ZipEntryUnpacker {
public:
    ZipEntryUnpacker(QString archivePath, int archiveFd, ArchivePass *pass = nullptr);
    ~ZipEntryUnpacker();
    ZipEntryUnpacker(const ZipEntryUnpacker &) = delete;
    ZipEntryUnpacker &operator=(const ZipEntryUnpacker &) = delete;

    // Writes the entry to `destination` (replacing a file of that name) and gives the written
    // file's digest. Fails with FileSystemError.
    FileDigest unpack(const PlannedEntry &entry, const QString &destination);

private:
    FileDigest copyStored(const PlannedEntry &entry, const QString &destination);
    FileDigest inflate(const PlannedEntry &entry, const QString &destination);
    FileDigest stream(const PlannedEntry &entry, const QString &destination);
    [[noreturn]] void failEntry(const PlannedEntry &entry, const QString &reason) const;
    [[noreturn]] void failDeclaredSize(const PlannedEntry &entry, quint64 declared) const;
    zip *archive();

    const QString archivePath_;
    const int archiveFd_;
    ArchivePass *const pass_;
    zip *archive_ = nullptr;
    std::unique_ptr<inflate_state> inflater_;
};

} // namespace qorvin
