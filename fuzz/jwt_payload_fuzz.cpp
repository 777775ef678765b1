// The JSON Web Token payload reader on arbitrary tokens: it either gives an object or fails
// with its own error, never anything else.
#include "auth/jwt_payload.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString token =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        const QJsonObject payload = qorvin::jwtPayload(token);
        if (token.count(u'.') != 2)
            __builtin_trap(); // only three-part tokens are read
        (void)payload.value(QStringLiteral("exp"));
    } catch (const qorvin::TokenFormatError &) {
    }
    return 0;
}
