#include "device/smp/smp_header.h"

namespace qorvin {

QByteArray SmpHeader::encode() const {
    QByteArray bytes(kSize, Qt::Uninitialized);
    bytes[0] = static_cast<char>(((version & 0x03) << 3) | (static_cast<quint8>(op) & 0x07));
    bytes[1] = static_cast<char>(flags);
    bytes[2] = static_cast<char>(length >> 8);
    bytes[3] = static_cast<char>(length & 0xff);
    bytes[4] = static_cast<char>(group >> 8);
    bytes[5] = static_cast<char>(group & 0xff);
    bytes[6] = static_cast<char>(sequence);
    bytes[7] = static_cast<char>(command);
    return bytes;
}

std::optional<SmpHeader> SmpHeader::decode(QByteArrayView bytes) {
    if (bytes.size() < kSize)
        return std::nullopt;
    const auto byte = [&bytes](qsizetype index) { return static_cast<quint8>(bytes[index]); };
    if (byte(0) & 0xe0)
        return std::nullopt;
    SmpHeader header;
    header.version = (byte(0) >> 3) & 0x03;
    header.op = static_cast<SmpOp>(byte(0) & 0x07);
    header.flags = byte(1);
    header.length = static_cast<quint16>((byte(2) << 8) | byte(3));
    header.group = static_cast<quint16>((byte(4) << 8) | byte(5));
    header.sequence = byte(6);
    header.command = byte(7);
    return header;
}

} // namespace qorvin
