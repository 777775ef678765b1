#include "platform/recorder_port.h"

#include "platform/recorder_port_override.h"
#include "platform/recorder_simulator.h"
#include "platform/simulated_recorder_port.h"

#include <QFileInfo>
#include <QSet>
#include <QtGlobal>

#if defined(Q_OS_MACOS)
#include "platform/macos/ioreg_recorder_port.h"
#else
#include "platform/linux/udev_recorder_port.h"
#endif

namespace qorvin {

QCoro::Task<QStringList> RecorderPort::checkttys() {
    const QString tty = co_await checktty();
    co_return tty.isEmpty() ? QStringList() : QStringList{tty};
}

QCoro::Task<QStringList> findRecorderPorts(std::shared_ptr<RecorderPort> port) {
    const QStringList ttys = co_await port->checkttys();
    QStringList paths;
    QSet<QString> nodes;
    for (const QString &tty : ttys) {
        const QString path = port->devicePath(tty);
        const QString canonical = QFileInfo(path).canonicalFilePath();
        const QString node = canonical.isEmpty() ? path : canonical;
        if (nodes.contains(node))
            continue;
        nodes.insert(node);
        paths << path;
    }
    co_return paths;
}

std::shared_ptr<RecorderPort> systemRecorderPort() {
    if (const std::optional<QString> path = recorderPortOverride())
        return std::make_shared<OverriddenRecorderPort>(recorderPortList(*path));
    if (recorderSimulatorStateFile())
        return std::make_shared<SimulatedRecorderPort>();
#if defined(Q_OS_MACOS)
    return std::make_shared<IoregRecorderPort>();
#else
    return std::make_shared<UdevRecorderPort>();
#endif
}

} // namespace qorvin
