/*
 * Compares two files byte by byte and tests whether a path exists. haveSameContent() opens both
 * through RegularFile, rules out different sizes first and then reads the two in step, a chunk at
 * a time. A file that cannot be opened or read counts as different, so the answer is true only
 * after both were read to their end.
 */
#include "files/same_content.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvin {

namespace {

constexpr qsizetype kChunk = 1 << 20;

class RegularFile {
public:
    explicit RegularFile(const QString &path) {
        // Symbolic links are followed, so a link to a regular file is compared by its target's
        // bytes.
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ >= 0 && (::fstat(fd_, &info_) != 0 || !S_ISREG(info_.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~RegularFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    off_t size() const { return info_.st_size; }
    // Fills `buffer` as far as the file allows; the count read, or -1.
    qsizetype readChunk(QByteArray &buffer) const {
        qsizetype filled = 0;
        // read() may give less than asked. Without filling the buffer, two equal files could yield
        // chunks of different lengths and seem to differ.
        while (filled < buffer.size()) {
            const ssize_t got =
                ::read(fd_, buffer.data() + filled, static_cast<size_t>(buffer.size() - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return -1;
            if (got == 0)
                break;
            filled += got;
        }
        return filled;
    }

private:
    int fd_ = -1;
    struct stat info_ {};
};

} // namespace

bool haveSameContent(const QString &first, const QString &second) {
    const RegularFile a(first);
    const RegularFile b(second);
    if (!a.isOpen() || !b.isOpen() || a.size() != b.size())
        return false;
    QByteArray bufferA(kChunk, Qt::Uninitialized);
    QByteArray bufferB(kChunk, Qt::Uninitialized);
    for (;;) {
        const qsizetype gotA = a.readChunk(bufferA);
        const qsizetype gotB = b.readChunk(bufferB);
        // Different lengths here mean that a file changed after its size was taken.
        if (gotA < 0 || gotB < 0 || gotA != gotB)
            return false;
        // Two empty files arrive here in the first round and are equal.
        if (gotA == 0)
            return true;
        if (std::memcmp(bufferA.constData(), bufferB.constData(), static_cast<size_t>(gotA)) != 0)
            return false;
    }
}

bool pathExists(const QString &path) {
    struct stat info {};
    // Any failure gives false, a directory that may not be searched as well as a missing entry.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace qorvin
