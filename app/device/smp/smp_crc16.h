#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace qorvin {

// The checksum that ends every SMP packet on a serial line: CRC-16 with polynomial 0x1021,
// initial value 0, no reflection and no final XOR (the CCITT polynomial as the XMODEM variant
// uses it). `seed` continues a sum over data fed in pieces.
quint16 smpCrc16(QByteArrayView data, quint16 seed = 0);

} // namespace qorvin
