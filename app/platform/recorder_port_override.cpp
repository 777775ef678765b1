#include "platform/recorder_port_override.h"

#include "core/development_switches.h"

#include <QFileInfo>

namespace qorvin {

std::optional<QString> recorderPortOverride() {
    return developmentVariable(kRecorderPortVariable);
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
