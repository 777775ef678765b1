// The recording header reader on arbitrary bytes: it reads or refuses, nothing else.
#include "files/file_format.h"
#include "files/file_system_error.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.lmr"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    try {
        qorvin::FileFormat header(path);
        if (header.fileVersion() > qorvin::FileFormat::kHighestFileVersion ||
            header.payloadAddress() > static_cast<qint64>(size))
            __builtin_trap();
    } catch (const qorvin::EOFError &) {
    } catch (const qorvin::InvalidFileError &) {
    }
    return 0;
}
