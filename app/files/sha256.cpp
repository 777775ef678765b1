/*
 * Computes SHA-256 digests with OpenSSL's EVP interface, for bytes as they arrive or for a whole
 * file. A Sha256 is set up by its constructor, fed through update() and ended by one hexDigest().
 * digestOfFile() feeds it in pieces of 1 MiB and takes the size from the bytes hashed, not from
 * the file's status, so size and digest describe the same bytes.
 */
#include "files/sha256.h"

#include "files/file_system_error.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvin {

// Frees the OpenSSL context even when the Sha256 constructor throws, because context_ is already
// complete by then.
struct Sha256::Context {
    EVP_MD_CTX *md = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(md); }
};

Sha256::Sha256()
    : context_(std::make_unique<Context>()) {
    if (!context_->md || EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
}

// Defined here because unique_ptr needs the complete Context to delete it.
Sha256::~Sha256() = default;

void Sha256::update(const char *data, qint64 size) {
    if (size <= 0)
        return;
    EVP_DigestUpdate(context_->md, data, static_cast<size_t>(size));
    size_ += size;
}

QString Sha256::hexDigest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_->md, digest, &length);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(digest), static_cast<qsizetype>(length)).toHex());
}

FileDigest digestOfFile(const QString &path) {
    // The error is passed in as a number because building the message could change errno.
    const auto failRead = [&path](int error) {
        throw FileSystemError((QStringLiteral("Cannot read ") + path + QStringLiteral(": ") +
                               QString::fromLocal8Bit(std::strerror(error)))
                                  .toStdString());
    };
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        failRead(errno);
    // Closes the descriptor on every way out, exceptions included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        failRead(errno);
    if (!S_ISREG(info.st_mode))
        throw FileSystemError(
            (QStringLiteral("Cannot read ") + path + QStringLiteral(": not a regular file"))
                .toStdString());
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    Sha256 hash;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), static_cast<size_t>(buffer.size()));
        if (got == 0)
            break;
        if (got < 0) {
            // A signal arrived before any byte was read, so the read is repeated.
            if (errno == EINTR)
                continue;
            failRead(errno);
        }
        hash.update(buffer.constData(), got);
    }
    const qint64 size = hash.size();
    return {size, hash.hexDigest()};
}

// Upper-case digits are refused: FileDigest compares digests as text, where AB and ab differ.
bool isSha256Hex(const QString &text) {
    if (text.size() != 64)
        return false;
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

} // namespace qorvin
