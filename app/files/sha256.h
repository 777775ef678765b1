#pragma once

#include <QString>

#include <memory>

namespace qorvin {

// A running SHA-256 over bytes as they pass (OpenSSL's libcrypto, which uses the CPU's SHA
// instructions where there are any).
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void update(const char *data, qint64 size);
    // The digest of everything given so far, as 64 lower-case hex digits. Ends the hash.
    QString hexDigest();
    // Bytes given so far.
    qint64 size() const { return size_; }

private:
    struct Context;
    std::unique_ptr<Context> context_;
    qint64 size_ = 0;
};

// A file's size and SHA-256 (64 lower-case hex digits).
struct FileDigest {
    qint64 size = 0;
    QString sha256;
    bool operator==(const FileDigest &) const = default;
};

// Reads the regular file at `path` once and gives its digest. Fails with FileSystemError when
// it cannot be read or is not a regular file (a FIFO or device is never waited on). Blocking.
FileDigest digestOfFile(const QString &path);

// Whether `text` has the shape of a hex SHA-256 as FileDigest writes it.
bool isSha256Hex(const QString &text);

} // namespace qorvin
