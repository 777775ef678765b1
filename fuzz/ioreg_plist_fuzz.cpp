// The ioreg property-list readers on arbitrary text: a value or a PropertyListError, nothing
// else.
#include "platform/macos/get_device_tty.h"

#include <QRegularExpression>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        (void)qorvin::getDeviceTty(text);
        const QString modem = qorvin::getNumericModemTty(text);
        static const QRegularExpression numbered(
            QRegularExpression::anchoredPattern(QStringLiteral("usbmodem[0-9]+")));
        if (!modem.isEmpty() && !numbered.match(modem).hasMatch())
            __builtin_trap();
    } catch (const qorvin::PropertyListError &) {
    }
    return 0;
}
