// A kept verification result on arbitrary bytes: it is this export's record or it is not, and
// a record read never contradicts the result it names.
#include "store/verification_record.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString manifestKey = QStringLiteral("sha256:00");
    const std::optional<qorvin::VerificationRecord> record =
        qorvin::parseVerificationRecord(bytes, QStringLiteral("/export"), manifestKey);
    if (record) {
        if (!record->checkedAt.isValid() || record->verification.manifestKey != manifestKey)
            __builtin_trap();
        for (const qorvin::RecordingVerdict &verdict : record->verification.recordings)
            if (verdict.path.isEmpty())
                __builtin_trap();
    }
    return 0;
}
