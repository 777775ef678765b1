#pragma once

#include "files/trailing_digest.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace qorvin {

class Sha256;
struct FileDigest;

// Writes a file so that an existing file of that name is replaced only by a complete new one:
// the bytes go to a hidden temporary file beside the destination, which commit() renames into
// place. Dropped without commit(), the temporary file is removed and the destination is as it
// was. Fails with FileSystemError. Blocking; meant for worker threads.
class ReplacingFileWriter {
public:
    explicit ReplacingFileWriter(QString destination);
    ~ReplacingFileWriter();
    ReplacingFileWriter(const ReplacingFileWriter &) = delete;
    ReplacingFileWriter &operator=(const ReplacingFileWriter &) = delete;

    // Every byte written from now on also goes into `hash` (which must outlive the writer).
    void hashInto(Sha256 *hash) { hash_ = hash; }
    // Everything written, from the first byte, is read back and digested on a second thread
    // (TrailingDigest); finishDigest() gives the result. Call before writing, not with hashInto.
    void digestWritten(bool withCrc32);
    void write(const char *data, qint64 size);
    // Copies everything from the open descriptor `sourceFd` (at its current offset) into the
    // file, in the kernel where the file system allows it and no hashInto() is asked for (a
    // kernel copy never shows the bytes; digestWritten() reads them back instead).
    void copyFrom(int sourceFd, const QString &sourcePath);
    // Copies the `length` bytes at `offset` of `sourceFd` into the file, in the kernel where the
    // file system allows it. Fails when the source ends before them.
    void copyRange(int sourceFd, qint64 offset, qint64 length, const QString &sourcePath);
    // Waits for digestWritten()'s result over everything written so far.
    WrittenDigest finishDigest();
    void commit();
    // Like commit(), but fails (leaving the destination as it is) when it already exists.
    void commitWithoutReplacing();

private:
    [[noreturn]] void fail(const QString &action, int error) const;
    [[noreturn]] void failRead(const QString &sourcePath, int error) const;
    // After a kernel copy failed with `error`: true when the file system does not offer it here
    // (copy through user space instead); otherwise fails with what went wrong.
    bool kernelCopyRefused(int error, const QString &sourcePath) const;
    void wrote(qint64 size);
    void closeForCommit();

    QString destination_;
    QByteArray tempPath_;
    int fd_ = -1;
    Sha256 *hash_ = nullptr;
    qint64 written_ = 0;
    std::unique_ptr<TrailingDigest> trailing_;
};

// Streams the regular file `source` into `destination`, replacing a file of that name.
// Refuses directories and other non-regular files. Fails with FileSystemError. With `digest`,
// the copied bytes are hashed as they pass and their size and SHA-256 go there.
void copyFileReplacing(const QString &source, const QString &destination,
                       FileDigest *digest = nullptr);

// Whether `name` is the hidden temporary file of an unfinished write, ".NAME.part-PID-N"; its
// writer's process id goes to `pid` when given.
bool isPartialFileName(const QString &name, qint64 *pid = nullptr);

// Removes the temporary files that interrupted writes left directly in `dir`: those whose
// writer has ended, or all of them when the caller knows no write into `dir` is running.
void removePartialFiles(const QString &dir, bool evenOfRunningWriters);

} // namespace qorvin
