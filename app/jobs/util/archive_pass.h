#pragma once

#include "files/trailing_digest.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace qorvin {

// Reads an archive once, front to back, for both digests the manifest needs: the archive's own
// SHA-256, and the SHA-256 and CRC-32 of each stored entry, taken from the same bytes. The
// archive is hashed on the reading thread and the entries on a second one, so the two digests
// of each byte are computed side by side and the archive is read from the disk once. Memory
// stays a few pieces whatever the size.
class ArchivePass {
public:
    // A stored entry's data: `length` bytes at `offset`. Ranges must not overlap.
    struct Range {
        quint64 key = 0;
        qint64 offset = 0;
        qint64 length = 0;
    };

    // Starts reading the open archive `fd` (which must stay open until the pass is destroyed).
    ArchivePass(int fd, QString path, std::vector<Range> ranges);
    // Stops reading and waits for both threads.
    ~ArchivePass();
    ArchivePass(const ArchivePass &) = delete;
    ArchivePass &operator=(const ArchivePass &) = delete;

    // Waits until the entry `key` has been hashed. Fails with FileSystemError when the archive
    // could not be read or ends before the entry's data.
    WrittenDigest entryDigest(quint64 key);
    // Waits for the end of the archive: its size and SHA-256; nothing when it could not be read.
    std::optional<FileDigest> archiveDigest();

private:
    struct Piece {
        qint64 offset = 0;
        qint64 size = 0;
        int buffer = 0;
    };
    struct EntryHash {
        std::unique_ptr<Sha256> hash = std::make_unique<Sha256>();
        quint32 crc32 = 0;
        std::optional<WrittenDigest> done;
    };

    void read();
    void hashEntries();
    // Gives the entries' thread the parts of `piece` that lie in a range. Returns false when
    // the pass was stopped.
    bool handOver(const Piece &piece);
    [[noreturn]] void failRead() const;

    const int fd_;
    const QString path_;
    std::vector<Range> ranges_; // by offset
    std::vector<QByteArray> buffers_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> freeBuffers_;
    std::deque<Piece> pieces_;
    bool readingDone_ = false;
    bool stopped_ = false;
    std::optional<QString> readError_;
    std::optional<FileDigest> archive_;
    bool archiveDone_ = false;
    std::map<quint64, EntryHash> entries_;

    std::thread entryThread_;
    std::thread readThread_;
};

} // namespace qorvin
