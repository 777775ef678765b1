#include "store/bounded_file_read.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvin {

BoundedRead readBoundedFile(const QString &path, qint64 maxBytes) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT)
            return {BoundedRead::Status::missing, {}, {}};
        if (errno == ELOOP)
            return {BoundedRead::Status::notARegularFile, {}, {}};
        return {BoundedRead::Status::failed, {}, QString::fromLocal8Bit(std::strerror(errno))};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {BoundedRead::Status::notARegularFile, {}, {}};
    }
    if (info.st_size > maxBytes) {
        ::close(fd);
        return {BoundedRead::Status::tooLarge, {}, {}};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {BoundedRead::Status::failed, {}, file.errorString()};
    }
    // The file may have grown since fstat.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return {BoundedRead::Status::tooLarge, {}, {}};
    if (file.error() != QFileDevice::NoError)
        return {BoundedRead::Status::failed, {}, file.errorString()};
    return {BoundedRead::Status::read, std::move(bytes), {}};
}

} // namespace qorvin
