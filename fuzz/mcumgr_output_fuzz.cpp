// The readers of mcumgr output on arbitrary text.
#include "device/device_cubit.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString cpu = qorvin::DeviceCubit::getCpuVersion(text);
    for (QChar c : cpu)
        if (c < u'0' || c > u'9')
            __builtin_trap(); // a CPU id is digits only
    if (qorvin::DeviceCubit::getVoltage(text) < 0)
        __builtin_trap();
    const auto versions = qorvin::DeviceCubit::getSlotVersions(text);
    for (auto it = versions.cbegin(); it != versions.cend(); ++it)
        if (it.key() != QLatin1String("0") && it.key() != QLatin1String("1"))
            __builtin_trap();
    return 0;
}
