#pragma once

#include <QString>

namespace qorvin {

class FirmwareImageFile;

enum class FirmwareImageProblem {
    none,
    // Missing, not a regular file, or not readable.
    unreadable,
    // No MCUboot image header, or sizes it declares that do not fit the file.
    notAnImage,
    // Larger than any image slot of a recorder can hold.
    tooLarge,
};

// Whether the file is an MCUboot image a recorder can take: the header's magic number, a
// header size of at least the header itself, a body, the protected and the plain TLV areas
// where the header says they are, each with its own magic and within the file. Reads only the
// header and the TLV area headers. The image's hash is the recorder's to check.
FirmwareImageProblem checkFirmwareImage(const FirmwareImageFile &file);
FirmwareImageProblem checkFirmwareImage(const QString &path);

// The message for a problem, from the catalogue; empty for `none`.
QString firmwareImageProblemText(FirmwareImageProblem problem);

} // namespace qorvin
