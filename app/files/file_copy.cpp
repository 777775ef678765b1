#include "files/file_copy.h"

#include "files/file_system_error.h"
#include "files/sha256.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qorvin {

namespace {

constexpr qint64 kBufferSize = 1 << 20;
// Kernel copies go in pieces so the copying thread returns to user space (and can be
// preempted) often, not once per gigabyte.
constexpr std::size_t kKernelChunk = std::size_t{16} << 20;

QString describe(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray temporaryPathFor(const QString &destination) {
    static std::atomic<quint64> counter{0};
    const QFileInfo info(destination);
    const QString name = QStringLiteral(".%1.part-%2-%3")
                             .arg(info.fileName().left(64))
                             .arg(::getpid())
                             .arg(counter.fetch_add(1));
    return QFile::encodeName(info.path() + QLatin1Char('/') + name);
}

// Writes all of `size` bytes, retrying short writes.
bool writeAll(int fd, const char *data, qint64 size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

ReplacingFileWriter::ReplacingFileWriter(QString destination)
    : destination_(std::move(destination))
    , tempPath_(temporaryPathFor(destination_)) {
    // Readable too, so a TrailingDigest can read the written bytes back.
    fd_ = ::open(tempPath_.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0)
        fail(QStringLiteral("Cannot create file"), errno);
}

ReplacingFileWriter::~ReplacingFileWriter() {
    trailing_.reset(); // its thread reads fd_
    if (fd_ >= 0)
        ::close(fd_);
    if (!tempPath_.isEmpty())
        ::unlink(tempPath_.constData());
}

void ReplacingFileWriter::fail(const QString &action, int error) const {
    throw FileSystemError(
        (action + QLatin1Char(' ') + destination_ + QStringLiteral(": ") + describe(error))
            .toStdString());
}

void ReplacingFileWriter::failRead(const QString &sourcePath, int error) const {
    throw FileSystemError(
        (QStringLiteral("Cannot read ") + sourcePath + QStringLiteral(": ") + describe(error))
            .toStdString());
}

bool ReplacingFileWriter::kernelCopyRefused(int error, const QString &sourcePath) const {
    if (error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP ||
        error == EPERM)
        return true;
    if (error == EIO || error == EISDIR || error == EBADF)
        failRead(sourcePath, error);
    fail(QStringLiteral("Cannot write"), error);
}

void ReplacingFileWriter::digestWritten(bool withCrc32) {
    trailing_ = std::make_unique<TrailingDigest>(fd_, destination_, withCrc32);
    trailing_->writtenUpTo(written_);
}

WrittenDigest ReplacingFileWriter::finishDigest() {
    WrittenDigest digest = trailing_->finish();
    trailing_.reset();
    return digest;
}

void ReplacingFileWriter::wrote(qint64 size) {
    written_ += size;
    if (trailing_)
        trailing_->writtenUpTo(written_);
}

void ReplacingFileWriter::write(const char *data, qint64 size) {
    if (!writeAll(fd_, data, size))
        fail(QStringLiteral("Cannot write"), errno);
    if (hash_)
        hash_->update(data, size);
    wrote(size);
}

void ReplacingFileWriter::copyFrom(int sourceFd, const QString &sourcePath) {
    // A clone shares the blocks on file systems that support it; anything else falls through.
    struct stat info {};
    if (!hash_ && written_ == 0 && ::fstat(sourceFd, &info) == 0 &&
        ::lseek(sourceFd, 0, SEEK_CUR) == 0 && ::ioctl(fd_, FICLONE, sourceFd) == 0) {
        ::lseek(fd_, 0, SEEK_END);
        wrote(info.st_size);
        return;
    }

    bool kernelCopy = !hash_;
    while (kernelCopy) {
        const ssize_t copied = ::copy_file_range(sourceFd, nullptr, fd_, nullptr, kKernelChunk, 0);
        if (copied == 0)
            return;
        if (copied > 0) {
            wrote(copied);
            continue;
        }
        if (errno == EINTR)
            continue;
        kernelCopy = !kernelCopyRefused(errno, sourcePath);
    }

    QByteArray buffer(kBufferSize, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(sourceFd, buffer.data(), static_cast<size_t>(buffer.size()));
        if (got == 0)
            return;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            failRead(sourcePath, errno);
        }
        write(buffer.constData(), got);
    }
}

void ReplacingFileWriter::copyRange(int sourceFd, qint64 offset, qint64 length,
                                    const QString &sourcePath) {
    auto from = static_cast<off_t>(offset);
    qint64 left = length;
    bool kernelCopy = !hash_;
    while (kernelCopy && left > 0) {
        const auto piece = static_cast<std::size_t>(std::min<qint64>(left, kKernelChunk));
        const ssize_t copied = ::copy_file_range(sourceFd, &from, fd_, nullptr, piece, 0);
        if (copied == 0)
            failRead(sourcePath, EIO); // ends before the range does
        if (copied > 0) {
            left -= copied;
            wrote(copied);
            continue;
        }
        if (errno == EINTR)
            continue;
        kernelCopy = !kernelCopyRefused(errno, sourcePath);
    }

    QByteArray buffer(std::min<qint64>(kBufferSize, std::max<qint64>(left, 1)), Qt::Uninitialized);
    while (left > 0) {
        const auto want = static_cast<size_t>(std::min<qint64>(left, buffer.size()));
        const ssize_t got = ::pread(sourceFd, buffer.data(), want, from);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            failRead(sourcePath, got < 0 ? errno : EIO);
        write(buffer.constData(), got);
        from += got;
        left -= got;
    }
}

void ReplacingFileWriter::closeForCommit() {
    trailing_.reset();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail(QStringLiteral("Cannot write"), errno);
}

void ReplacingFileWriter::commit() {
    closeForCommit();
    if (::rename(tempPath_.constData(), QFile::encodeName(destination_).constData()) != 0)
        fail(QStringLiteral("Cannot replace"), errno);
    tempPath_.clear();
}

void ReplacingFileWriter::commitWithoutReplacing() {
    closeForCommit();
    if (::renameat2(AT_FDCWD, tempPath_.constData(), AT_FDCWD,
                    QFile::encodeName(destination_).constData(), RENAME_NOREPLACE) != 0)
        fail(QStringLiteral("Cannot create"), errno);
    tempPath_.clear();
}

bool isPartialFileName(const QString &name, qint64 *pid) {
    static const QRegularExpression shape(QStringLiteral("^\\..+\\.part-(\\d+)-\\d+$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = shape.match(name);
    if (!match.hasMatch())
        return false;
    if (pid)
        *pid = match.captured(1).toLongLong();
    return true;
}

void removePartialFiles(const QString &dir, bool evenOfRunningWriters) {
    const QByteArray encodedDir = QFile::encodeName(dir);
    DIR *listing = ::opendir(encodedDir.constData());
    if (!listing)
        return;
    std::vector<QByteArray> stale;
    while (const dirent *entry = ::readdir(listing)) {
        qint64 pid = 0;
        if (entry->d_type != DT_REG || !isPartialFileName(QFile::decodeName(entry->d_name), &pid))
            continue;
        const bool writerGone =
            pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        if (evenOfRunningWriters || writerGone)
            stale.push_back(encodedDir + '/' + entry->d_name);
    }
    ::closedir(listing);
    for (const QByteArray &path : stale)
        ::unlink(path.constData());
}

void copyFileReplacing(const QString &source, const QString &destination, FileDigest *digest) {
    const QByteArray sourcePath = QFile::encodeName(source);
    const int fd = ::open(sourcePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw FileSystemError(
            (QStringLiteral("Cannot read ") + source + QStringLiteral(": ") + describe(errno))
                .toStdString());
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw FileSystemError(
            (QStringLiteral("Cannot read ") + source + QStringLiteral(": ") + describe(errno))
                .toStdString());
    if (!S_ISREG(info.st_mode))
        throw FileSystemError((QStringLiteral("Cannot copy ") + source +
                               (S_ISDIR(info.st_mode) ? QStringLiteral(": it is a directory")
                                                      : QStringLiteral(": not a regular file")))
                                  .toStdString());
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    ReplacingFileWriter writer(destination);
    // The digest is of the bytes as written, read back beside the kernel copy.
    if (digest)
        writer.digestWritten(false);
    writer.copyFrom(fd, source);
    if (digest)
        *digest = writer.finishDigest().file;
    writer.commit();
}

} // namespace qorvin
