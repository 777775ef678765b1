#include "core/log_hub.h"

#include "app_logger.h"

namespace qorvin {

void LogHub::debug(const QString &message) const {
    qCDebug(lcHub).noquote() << message;
}

void LogHub::error(const QString &message) const {
    qCCritical(lcHub).noquote() << message;
}

} // namespace qorvin
