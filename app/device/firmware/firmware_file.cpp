#include "device/firmware/firmware_file.h"

namespace qorvin {

bool hasFirmwareExtension(const QString &path) {
    const QString name = path.section(QLatin1Char('/'), -1);
    return name.section(QLatin1Char('.'), -1) == QLatin1String("bin");
}

} // namespace qorvin
