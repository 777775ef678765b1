// The sign-in page program's answer lines on arbitrary bytes: each is one of its three answers
// or nothing, and only a line that says "redirect" carries an address.
#include "auth/sign_in_answer.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView line(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qorvin::SignInAnswer answer = qorvin::readSignInAnswer(line);
    const bool redirect = answer.kind == qorvin::SignInAnswer::Kind::redirect;
    if (!redirect && !answer.redirect.isEmpty())
        __builtin_trap();
    if (answer.loadedOk && answer.kind != qorvin::SignInAnswer::Kind::loaded)
        __builtin_trap();
    if (answer.kind != qorvin::SignInAnswer::Kind::unknown &&
        !QString::fromUtf8(line).trimmed().startsWith(
            QLatin1String(answer.kind == qorvin::SignInAnswer::Kind::loaded ? "loaded"
                          : redirect                                        ? "redirect"
                                                                            : "closed")))
        __builtin_trap();
    return 0;
}
