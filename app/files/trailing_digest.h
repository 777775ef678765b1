#pragma once

#include "files/sha256.h"

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace qorvin {

// What TrailingDigest read: the file's size and SHA-256, and its CRC-32 when asked for.
struct WrittenDigest {
    FileDigest file;
    quint32 crc32 = 0;
};

// Hashes a file while it is being written, on a thread of its own that reads back what the
// writer has finished so far. The bytes come from the page cache the write just filled, so a
// kernel copy (which never shows the bytes to user space) can still be hashed, and the hashing
// overlaps the copy instead of following it. The thread inherits the creating thread's
// scheduling priority.
class TrailingDigest {
public:
    // `fd` must stay open and readable until finish() returns.
    TrailingDigest(int fd, QString path, bool withCrc32);
    ~TrailingDigest();
    TrailingDigest(const TrailingDigest &) = delete;
    TrailingDigest &operator=(const TrailingDigest &) = delete;

    // The first `size` bytes of the file are written and may be read.
    void writtenUpTo(qint64 size);
    // Waits for the rest to be hashed. Fails with FileSystemError when the file could not be
    // read back. Call once, after the last writtenUpTo().
    WrittenDigest finish();

private:
    void run();

    const int fd_;
    const QString path_;
    const bool withCrc32_;
    std::mutex mutex_;
    std::condition_variable changed_;
    qint64 written_ = 0;
    bool done_ = false;
    bool stopped_ = false;
    std::optional<int> readError_;
    Sha256 hash_;
    quint32 crc32_ = 0;
    std::thread thread_;
};

} // namespace qorvin
