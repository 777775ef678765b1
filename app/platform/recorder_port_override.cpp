#include "platform/recorder_port_override.h"

#include <QFileInfo>
#include <QtGlobal>

namespace qorvin {

std::optional<QString> recorderPortOverride() {
    const QString path = qEnvironmentVariable(kRecorderPortVariable);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

OverriddenRecorderPort::OverriddenRecorderPort(QString path)
    : path_(std::move(path)) {}

QCoro::Task<QString> OverriddenRecorderPort::checktty() {
    co_return QFileInfo::exists(path_) ? path_ : QString();
}

QString OverriddenRecorderPort::devicePath(const QString &ttyName) const {
    return ttyName;
}

} // namespace qorvin
