#pragma once

#include <QByteArray>
#include <QString>

namespace qorvin {

// The largest file taken for a firmware image. The recorder's image slots are far smaller, and
// no slot of the microcontrollers that boot through MCUboot and are updated over a serial link
// holds more (internal flash of a few MB at most, split into two slots); a bigger file is not
// an image for any recorder. At the serial link's speed it would also take over half an hour to
// send.
inline constexpr qint64 kLargestFirmwareImage = 16 * 1024 * 1024;

// The most a single read of an image gives: images are read in pieces, never whole.
inline constexpr qint64 kFirmwareImagePiece = 64 * 1024;

// A firmware image file, opened once and read in bounded pieces. Only a regular file is opened,
// without blocking (a FIFO or a device named .bin never hangs the reader), and only one no
// larger than kLargestFirmwareImage.
class FirmwareImageFile {
public:
    enum class Problem {
        none,
        // Missing, not a regular file, or not readable.
        unreadable,
        // Larger than any image slot can hold.
        tooLarge,
    };

    explicit FirmwareImageFile(const QString &path);
    ~FirmwareImageFile();
    FirmwareImageFile(const FirmwareImageFile &) = delete;
    FirmwareImageFile &operator=(const FirmwareImageFile &) = delete;

    Problem problem() const { return problem_; }
    // The system's reason for `unreadable`.
    QString errorString() const { return errorString_; }
    qint64 size() const { return size_; }

    // Up to `maxBytes` (and at most kFirmwareImagePiece) from `offset`; shorter at the end of
    // the file, empty past it or when the file cannot be read.
    QByteArray read(qint64 offset, qint64 maxBytes) const;
    // The SHA-256 of the whole file as 64 lower-case hex digits, read piece by piece; empty when
    // the file cannot be read to its end.
    QString sha256() const;

private:
    int fd_ = -1;
    qint64 size_ = 0;
    Problem problem_ = Problem::unreadable;
    QString errorString_;
};

} // namespace qorvin
