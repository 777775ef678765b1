#include "device/device_state.h"

#include <QJsonDocument>

namespace qorvin {

namespace {

QString deviceDataText(const std::shared_ptr<const DeviceData> &data) {
    if (!data)
        return QStringLiteral("null");
    if (data->lookupFailed)
        return QStringLiteral("DeviceData(lookup failed)");
    if (!data->device)
        return QStringLiteral("DeviceData(device: null)");
    return QStringLiteral("DeviceData(device: %1)")
        .arg(QString::fromUtf8(QJsonDocument(*data->device).toJson(QJsonDocument::Compact)));
}

} // namespace

QString DeviceState::toString() const {
    if (isInitial())
        return QStringLiteral("DeviceState.initial()");
    if (isDisconnected())
        return QStringLiteral("DeviceState.disconnected()");
    const device_state::Connected &c = *connected();
    return QStringLiteral("DeviceState.connected(voltage: %1, currentVersion: %2, "
                          "previousVersion: %3, cpuID: %4, conn: [%5], deviceData: %6)")
        .arg(c.voltage)
        .arg(c.currentVersion, c.previousVersion, c.cpuID, c.conn.join(QStringLiteral(", ")),
             deviceDataText(c.deviceData));
}

} // namespace qorvin
