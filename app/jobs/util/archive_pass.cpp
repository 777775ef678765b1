#include "jobs/util/archive_pass.h"

#include "files/file_system_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <isa-l/crc.h>
#include <stdexcept>
#include <unistd.h>

namespace qorvin {

namespace {

constexpr qint64 kPiece = 1 << 20;
// Pieces read ahead of the entries' hashing.
constexpr int kBuffers = 4;

} // namespace

ArchivePass::ArchivePass(int fd, QString path, std::vector<Range> ranges)
    : fd_(fd)
    , path_(std::move(path))
    , ranges_(std::move(ranges)) {
    std::sort(ranges_.begin(), ranges_.end(),
              [](const Range &a, const Range &b) { return a.offset < b.offset; });
    for (const Range &range : ranges_)
        entries_[range.key];
    for (int i = 0; i < kBuffers; ++i) {
        buffers_.emplace_back(kPiece, Qt::Uninitialized);
        freeBuffers_.push_back(i);
    }
    entryThread_ = std::thread([this] { hashEntries(); });
    readThread_ = std::thread([this] { read(); });
}

ArchivePass::~ArchivePass() {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
    readThread_.join();
    entryThread_.join();
}

void ArchivePass::read() {
    Sha256 hash;
    qint64 at = 0;
    std::optional<QString> error;
    for (;;) {
        int buffer = 0;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopped_ || !freeBuffers_.empty(); });
            if (stopped_)
                break;
            buffer = freeBuffers_.back();
            freeBuffers_.pop_back();
        }
        const ssize_t got = ::pread(fd_, buffers_[buffer].data(), kPiece, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) {
            const std::lock_guard lock(mutex_);
            freeBuffers_.push_back(buffer);
            continue;
        }
        if (got <= 0) {
            if (got < 0)
                error = QString::fromLocal8Bit(std::strerror(errno));
            const std::lock_guard lock(mutex_);
            freeBuffers_.push_back(buffer);
            break;
        }
        const Piece piece{at, got, buffer};
        // Handed over before hashing, so the entries' thread hashes this piece while this one
        // does; the buffer comes back once both are done with it.
        if (!handOver(piece))
            break;
        hash.update(buffers_[buffer].constData(), got);
        at += got;
        {
            const std::lock_guard lock(mutex_);
            pieces_.push_back({piece.offset, piece.size, -1 - buffer});
        }
        changed_.notify_all();
    }
    {
        const std::lock_guard lock(mutex_);
        readingDone_ = true;
        readError_ = error;
        if (!error && !stopped_)
            archive_ = FileDigest{at, hash.hexDigest()};
        archiveDone_ = true;
    }
    changed_.notify_all();
}

bool ArchivePass::handOver(const Piece &piece) {
    {
        const std::lock_guard lock(mutex_);
        if (stopped_)
            return false;
        pieces_.push_back(piece);
    }
    changed_.notify_all();
    return true;
}

void ArchivePass::hashEntries() {
    std::size_t next = 0; // the first range not yet hashed to its end
    // Each buffer is released once by the reader (after its hash) and once here; whoever comes
    // second puts it back.
    std::vector<int> releases(buffers_.size(), 0);
    auto release = [&](int buffer) {
        if (++releases[std::size_t(buffer)] == 2) {
            releases[std::size_t(buffer)] = 0;
            freeBuffers_.push_back(buffer);
        }
    };
    for (;;) {
        Piece piece;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopped_ || !pieces_.empty() || readingDone_; });
            if (stopped_)
                return;
            if (pieces_.empty()) {
                // The archive ended: a range not reached lies beyond it.
                for (auto &[key, entry] : entries_)
                    if (!entry.done && !readError_)
                        readError_ = QStringLiteral("Premature end of file");
                changed_.notify_all();
                return;
            }
            piece = pieces_.front();
            pieces_.pop_front();
            if (piece.buffer < 0) {
                // The reader is done with this buffer.
                release(-1 - piece.buffer);
                changed_.notify_all();
                continue;
            }
        }
        const QByteArray &data = buffers_[std::size_t(piece.buffer)];
        const qint64 pieceEnd = piece.offset + piece.size;
        std::vector<std::pair<quint64, WrittenDigest>> finished;
        for (std::size_t i = next; i < ranges_.size() && ranges_[i].offset < pieceEnd; ++i) {
            const Range &range = ranges_[i];
            const qint64 from = std::max(range.offset, piece.offset);
            const qint64 to = std::min(range.offset + range.length, pieceEnd);
            EntryHash *entry = nullptr;
            {
                const std::lock_guard lock(mutex_);
                entry = &entries_[range.key];
            }
            if (to > from) {
                const char *bytes = data.constData() + (from - piece.offset);
                entry->hash->update(bytes, to - from);
                entry->crc32 =
                    crc32_gzip_refl(entry->crc32, reinterpret_cast<const unsigned char *>(bytes),
                                    static_cast<quint64>(to - from));
            }
            if (range.offset + range.length <= pieceEnd) {
                finished.emplace_back(
                    range.key,
                    WrittenDigest{{range.length, entry->hash->hexDigest()}, entry->crc32});
                if (i == next)
                    ++next;
            }
        }
        {
            const std::lock_guard lock(mutex_);
            for (auto &[key, digest] : finished)
                entries_[key].done = digest;
            release(piece.buffer);
        }
        changed_.notify_all();
    }
}

WrittenDigest ArchivePass::entryDigest(quint64 key) {
    std::unique_lock lock(mutex_);
    const auto found = entries_.find(key);
    if (found == entries_.end())
        throw std::logic_error("no such range in the archive's reading");
    changed_.wait(lock, [&] { return stopped_ || readError_ || found->second.done; });
    if (found->second.done)
        return *found->second.done;
    failRead();
}

std::optional<FileDigest> ArchivePass::archiveDigest() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stopped_ || archiveDone_; });
    return archive_;
}

void ArchivePass::failRead() const {
    throw FileSystemError((QStringLiteral("Cannot read archive ") + path_ + QStringLiteral(": ") +
                           readError_.value_or(QStringLiteral("reading stopped")))
                              .toStdString());
}

} // namespace qorvin
