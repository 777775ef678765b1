#include "device/firmware/firmware_image_check.h"

#include "device/firmware/firmware_image_file.h"
#include "l10n/s.h"

#include <QtEndian>

namespace qorvin {

namespace {

// MCUboot's image header: magic, load address, header size, protected TLV size, image size,
// flags, version (8 bytes), padding; all little-endian.
constexpr quint32 kImageMagic = 0x96f3b83d;
constexpr qint64 kHeaderSize = 32;
constexpr quint16 kTlvInfoMagic = 0x6907;
constexpr quint16 kProtectedTlvInfoMagic = 0x6908;
// A TLV area starts with its magic and its total length, both 16 bits.
constexpr qint64 kTlvInfoSize = 4;

quint16 u16At(const QByteArray &bytes, qsizetype offset) {
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

quint32 u32At(const QByteArray &bytes, qsizetype offset) {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// Whether a TLV area with `magic` starts at `offset` and ends within the file; its total
// length (info included) goes to `total`.
bool tlvAreaAt(const FirmwareImageFile &file, qint64 offset, quint16 magic, qint64 &total) {
    if (offset + kTlvInfoSize > file.size())
        return false;
    const QByteArray info = file.read(offset, kTlvInfoSize);
    if (info.size() != kTlvInfoSize || u16At(info, 0) != magic)
        return false;
    total = u16At(info, 2);
    return total >= kTlvInfoSize && offset + total <= file.size();
}

} // namespace

FirmwareImageProblem checkFirmwareImage(const FirmwareImageFile &file) {
    switch (file.problem()) {
    case FirmwareImageFile::Problem::unreadable:
        return FirmwareImageProblem::unreadable;
    case FirmwareImageFile::Problem::tooLarge:
        return FirmwareImageProblem::tooLarge;
    case FirmwareImageFile::Problem::none:
        break;
    }
    if (file.size() < kHeaderSize)
        return FirmwareImageProblem::notAnImage;
    const QByteArray header = file.read(0, kHeaderSize);
    if (header.size() != kHeaderSize)
        return FirmwareImageProblem::unreadable;
    const qint64 headerSize = u16At(header, 8);
    const qint64 protectedSize = u16At(header, 10);
    const qint64 imageSize = u32At(header, 12);
    if (u32At(header, 0) != kImageMagic || headerSize < kHeaderSize || imageSize == 0)
        return FirmwareImageProblem::notAnImage;
    const qint64 imageEnd = headerSize + imageSize;
    qint64 total = 0;
    if (protectedSize != 0 &&
        (!tlvAreaAt(file, imageEnd, kProtectedTlvInfoMagic, total) || total != protectedSize))
        return FirmwareImageProblem::notAnImage;
    // The hash TLV is what the recorder checks the image by: an area that holds no entry is
    // no image.
    if (!tlvAreaAt(file, imageEnd + protectedSize, kTlvInfoMagic, total) || total == kTlvInfoSize)
        return FirmwareImageProblem::notAnImage;
    return FirmwareImageProblem::none;
}

FirmwareImageProblem checkFirmwareImage(const QString &path) {
    const FirmwareImageFile file(path);
    return checkFirmwareImage(file);
}

QString firmwareImageProblemText(FirmwareImageProblem problem) {
    switch (problem) {
    case FirmwareImageProblem::unreadable:
        return S().deviceFirmwareUnreadable();
    case FirmwareImageProblem::notAnImage:
        return S().deviceFirmwareNotAnImage();
    case FirmwareImageProblem::tooLarge:
        return S().deviceFirmwareTooLarge();
    case FirmwareImageProblem::none:
        break;
    }
    return {};
}

} // namespace qorvin
