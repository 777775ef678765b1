#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QIODevice>
#include <QLoggingCategory>
#include <QMap>
#include <QString>

#include <memory>
#include <stdexcept>

Q_DECLARE_LOGGING_CATEGORY(lcLmrHeader)

namespace qorvin {

// The file ended inside the header.
class EOFError : public std::runtime_error {
public:
    EOFError()
        : std::runtime_error("Unexpected end of file") {}
};

// A header the reader refuses.
class InvalidFileError : public std::runtime_error {
public:
    // What a reader in another language needs to say the same.
    enum class Reason { wrongFileVersion, other };
    explicit InvalidFileError(const QString &message, Reason reason = Reason::other)
        : std::runtime_error(message.toStdString())
        , reason_(reason) {}
    QString message() const { return QString::fromStdString(what()); }
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// Exactly `count` bytes from `file`; EOFError when fewer remain.
QByteArray read(QIODevice &file, qint64 count);

// The little-endian integer in the next `length` bytes: 1, 2 and 4 bytes unsigned, 8 bytes
// signed. Any other length throws std::invalid_argument "Unsupported length: <length>".
qint64 readInt(QIODevice &file, int length = 4);

// The header of one `.lmr` recording, read completely on construction. Layout (little-endian):
// magic (4), file version (4), initial time in ms since the epoch (8); from version 2 the CPU
// id (8); from version 3 the software version (4) and 4 unused bytes; then the payload.
class FileFormat {
public:
    static constexpr quint32 kHighestFileVersion = 3;

    // Whether reading writes the header's fields to the debug log, one line each. A reader of
    // thousands of headers at once (the export overview) keeps quiet.
    enum class Logging { debugLines, quiet };

    // Fails with EOFError, InvalidFileError, or FileSystemError when the file cannot be opened.
    explicit FileFormat(const QString &path, Logging logging = Logging::debugLines);

    // Where a wrong magic number is refused ("Wrong Magic Number"). The recorder's expected
    // bytes are not fixed yet, so every value is accepted until they are.
    static void checkMagicNumber(const QByteArray &magic);

    QByteArray magicNumber() const { return _magicNumber; }
    quint32 fileVersion() const { return _fileVersion; }
    // Milliseconds since 1970-01-01T00:00:00 UTC, as stored.
    qint64 initialTimeMs() const { return _initialTimeMs; }
    // The start of the recording in local time.
    QDateTime initialTime() const { return _initialTime; }
    qint64 cpuid() const { return _cpuid; }
    // Keys "major", "minor", "patch".
    QMap<QString, int> swVersion() const { return _swVersion; }
    qint64 payloadAddress() const { return _payloadAddress; }
    // The file's size in bytes when it was opened.
    qint64 fileSize() const { return _fileSize; }
    // The open recording, positioned at the payload.
    QIODevice &file() { return *_file; }

private:
    std::unique_ptr<QFile> _file;
    QByteArray _magicNumber;
    quint32 _fileVersion = 0;
    qint64 _initialTimeMs = 0;
    QDateTime _initialTime;
    qint64 _cpuid = 0;
    QMap<QString, int> _swVersion;
    qint64 _payloadAddress = 0;
    qint64 _fileSize = 0;
};

} // namespace qorvin

// What callers take from a header (CPU id forms) lives beside the reader.
#include "files/lmr_metadata_extractor.h"
