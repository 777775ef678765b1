// The configuration file parser on arbitrary text.
#include "config/env.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto values = qorvin::Env::parse(text);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().isEmpty())
            __builtin_trap(); // an empty key is never kept
    }
    return 0;
}
