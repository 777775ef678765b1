#include "device/smp/smp_crc16.h"

namespace qorvin {

quint16 smpCrc16(QByteArrayView data, quint16 seed) {
    quint16 crc = seed;
    for (const char byte : data) {
        crc ^= static_cast<quint16>(static_cast<quint8>(byte) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<quint16>((crc << 1) ^ 0x1021)
                                 : static_cast<quint16>(crc << 1);
    }
    return crc;
}

} // namespace qorvin
