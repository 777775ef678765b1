/*
 * Checksums a file on a second thread while the caller still writes it. The writer reports
 * progress through writtenUpTo(), run() hashes up to that point and waits again, and finish()
 * announces the end, joins the thread and returns the result. mutex_ guards written_, done_ and
 * stopped_; the hash, the CRC and readError_ belong to the thread until it is joined.
 */
#include "files/trailing_digest.h"

#include "files/file_system_error.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>
#include <isa-l/crc.h>
#include <unistd.h>

namespace qorvin {

namespace {
// Small enough to stay in the CPU's caches between the read and the two checksums.
constexpr qint64 kPiece = 1 << 20;
} // namespace

// thread_ is declared last, so the members run() uses are constructed before it starts.
TrailingDigest::TrailingDigest(int fd, QString path, bool withCrc32)
    : fd_(fd)
    , path_(std::move(path))
    , withCrc32_(withCrc32)
    , thread_([this] { run(); }) {}

// Covers an owner that leaves without finish(): destroying a std::thread that is still joinable
// would end the program. The thread sees stopped_ only after the stretch it is hashing, so this
// can wait a little.
TrailingDigest::~TrailingDigest() {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void TrailingDigest::writtenUpTo(qint64 size) {
    {
        const std::lock_guard lock(mutex_);
        // The maximum keeps progress from going back when a smaller size is reported.
        written_ = std::max(written_, size);
    }
    changed_.notify_all();
}

WrittenDigest TrailingDigest::finish() {
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    changed_.notify_all();
    thread_.join();
    if (readError_)
        throw FileSystemError((QStringLiteral("Cannot read ") + path_ + QStringLiteral(": ") +
                               QString::fromLocal8Bit(std::strerror(*readError_)))
                                  .toStdString());
    const qint64 size = hash_.size();
    return {{size, hash_.hexDigest()}, crc32_};
}

void TrailingDigest::run() {
    QByteArray buffer(kPiece, Qt::Uninitialized);
    qint64 hashed = 0;
    for (;;) {
        qint64 available = 0;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopped_ || done_ || written_ > hashed; });
            if (stopped_)
                return;
            if (written_ == hashed)
                return; // done_ and nothing left
            // Copied so that reading and hashing run without the mutex and do not hold up the
            // writer. With 2.5 MiB new, the loop below asks for 1, 1 and 0.5 MiB.
            available = written_;
        }
        while (hashed < available) {
            const qint64 want = std::min(kPiece, available - hashed);
            const ssize_t got =
                ::pread(fd_, buffer.data(), static_cast<size_t>(want), static_cast<off_t>(hashed));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                // Zero bytes mean the file is shorter than reported, which sets no errno, so EIO
                // stands in. The error is kept for finish() because an exception leaving this
                // thread would end the program.
                readError_ = got < 0 ? errno : EIO;
                return;
            }
            hash_.update(buffer.constData(), got);
            if (withCrc32_)
                // ISA-L's reflected CRC-32 is the ZIP one, using the CPU's carry-less multiply.
                crc32_ = crc32_gzip_refl(
                    crc32_, reinterpret_cast<const unsigned char *>(buffer.constData()),
                    static_cast<quint64>(got));
            hashed += got;
        }
    }
}

} // namespace qorvin
