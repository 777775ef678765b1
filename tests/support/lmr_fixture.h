#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace qorvin::test {

// Little-endian bytes of `value`, `width` bytes wide.
QByteArray littleEndian(quint64 value, int width);

struct LmrHeader {
    QByteArray magic = QByteArray("LMR1");
    quint32 version = 3;
    qint64 initialTimeMs = 0;
    qint64 cpuid = 0;
    quint32 swVersion = 0;
};

// A header of exactly the size its version needs (16, 24 or 32 bytes), followed by `payload`.
QByteArray lmrFile(const LmrHeader &header, const QByteArray &payload = {});

} // namespace qorvin::test
