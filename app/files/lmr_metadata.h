#pragma once

#include <QString>

namespace qorvin {

// What the application takes from a recording's header.
struct LmrMetadata {
    // The CPU id in base 16, upper-case, left-padded with "0" to 16 digits.
    QString cpuIdLong;
    // The CPU id's low 32 bits as an unsigned decimal number.
    QString cpuId;
    bool operator==(const LmrMetadata &) const = default;
};

} // namespace qorvin
