// The firmware image check on arbitrary bytes: it passes only what fits its file, nothing else.
#include "device/firmware/firmware_image_check.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.bin"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    if (qorvin::checkFirmwareImage(path) != qorvin::FirmwareImageProblem::none)
        return 0;
    // Passed: the header, the body and both TLV areas' headers lie within the bytes.
    if (size < 32)
        __builtin_trap();
    const qint64 header = qFromLittleEndian<quint16>(data + 8);
    const qint64 protectedTlvs = qFromLittleEndian<quint16>(data + 10);
    const qint64 body = qFromLittleEndian<quint32>(data + 12);
    if (header + body + protectedTlvs + 4 > static_cast<qint64>(size))
        __builtin_trap();
    return 0;
}
