#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qorvin {

// What reading a small file that someone else may have written gave.
struct BoundedRead {
    enum class Status { read, missing, notARegularFile, tooLarge, failed };
    Status status = Status::missing;
    QByteArray bytes;
    // The system's reason when `failed`.
    QString reason;
};

// Reads `path` whole when it is a regular file of at most `maxBytes`; never follows a symbolic
// link and never blocks on a FIFO or device. Blocking.
BoundedRead readBoundedFile(const QString &path, qint64 maxBytes);

} // namespace qorvin
