#pragma once

#include <QByteArray>
#include <QString>

namespace qorvin {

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

    void write(const char *data, qint64 size);
    // Copies everything from the open descriptor `sourceFd` (at its current offset) into the
    // file, in the kernel where the file system allows it.
    void copyFrom(int sourceFd, const QString &sourcePath);
    void commit();

private:
    [[noreturn]] void fail(const QString &action, int error) const;

    QString destination_;
    QByteArray tempPath_;
    int fd_ = -1;
};

// Streams the regular file `source` into `destination`, replacing a file of that name.
// Refuses directories and other non-regular files. Fails with FileSystemError.
void copyFileReplacing(const QString &source, const QString &destination);

} // namespace qorvin
