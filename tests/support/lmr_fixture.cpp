#include "support/lmr_fixture.h"

namespace qorvin::test {

QByteArray littleEndian(quint64 value, int width) {
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    return bytes;
}

QByteArray lmrFile(const LmrHeader &header, const QByteArray &payload) {
    QByteArray bytes = header.magic.left(4).leftJustified(4, '\0');
    bytes += littleEndian(header.version, 4);
    bytes += littleEndian(static_cast<quint64>(header.initialTimeMs), 8);
    if (header.version >= 2)
        bytes += littleEndian(static_cast<quint64>(header.cpuid), 8);
    if (header.version >= 3) {
        bytes += littleEndian(header.swVersion, 4);
        bytes += littleEndian(0, 4);
    }
    return bytes + payload;
}

} // namespace qorvin::test
