#include "device/firmware/firmware_image_file.h"

#include "files/sha256.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvin {

FirmwareImageFile::FirmwareImageFile(const QString &path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        errorString_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        errorString_ = QStringLiteral("not a regular file");
        ::close(fd);
        return;
    }
    size_ = static_cast<qint64>(info.st_size);
    if (size_ > kLargestFirmwareImage) {
        // Nothing of it is ever read.
        problem_ = Problem::tooLarge;
        ::close(fd);
        return;
    }
    fd_ = fd;
    problem_ = Problem::none;
}

FirmwareImageFile::~FirmwareImageFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

QByteArray FirmwareImageFile::read(qint64 offset, qint64 maxBytes) const {
    if (fd_ < 0 || offset < 0 || maxBytes <= 0)
        return {};
    QByteArray piece(std::min(maxBytes, kFirmwareImagePiece), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < piece.size()) {
        const ssize_t got = ::pread(fd_, piece.data() + filled,
                                    static_cast<size_t>(piece.size() - filled), offset + filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {};
        if (got == 0)
            break;
        filled += got;
    }
    piece.truncate(filled);
    return piece;
}

QString FirmwareImageFile::sha256() const {
    if (fd_ < 0)
        return {};
    Sha256 hash;
    qint64 offset = 0;
    for (;;) {
        const QByteArray piece = read(offset, kFirmwareImagePiece);
        if (piece.isEmpty())
            break;
        hash.update(piece.constData(), piece.size());
        offset += piece.size();
    }
    // A file that shrank or failed on the way has no digest to speak of.
    if (offset != size_)
        return {};
    return hash.hexDigest();
}

} // namespace qorvin
