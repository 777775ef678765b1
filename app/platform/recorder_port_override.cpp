#include "platform/recorder_port_override.h"

#include "core/development_switches.h"

#include <QFileInfo>

namespace qorvin {

std::optional<QString> recorderPortOverride() {
    return developmentVariable(kRecorderPortVariable);
}

QStringList recorderPortList(const QString &value) {
    QStringList paths;
    for (const QString &part : value.split(u','))
        if (const QString path = part.trimmed(); !path.isEmpty())
            paths << path;
    return paths;
}

OverriddenRecorderPort::OverriddenRecorderPort(QString path)
    : paths_{std::move(path)} {}

OverriddenRecorderPort::OverriddenRecorderPort(QStringList paths)
    : paths_(std::move(paths)) {}

QStringList OverriddenRecorderPort::existingPaths() const {
    QStringList found;
    for (const QString &path : paths_)
        if (QFileInfo::exists(path))
            found << path;
    return found;
}

QCoro::Task<QString> OverriddenRecorderPort::checktty() {
    co_return existingPaths().value(0);
}

QCoro::Task<QStringList> OverriddenRecorderPort::checkttys() {
    co_return existingPaths();
}

QString OverriddenRecorderPort::devicePath(const QString &ttyName) const {
    return ttyName;
}

} // namespace qorvin
