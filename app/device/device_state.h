#pragma once

#include "device/models/device_data.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <variant>

namespace qorvin {

namespace device_state {
struct Initial {
    bool operator==(const Initial &) const = default;
};
struct Disconnected {
    bool operator==(const Disconnected &) const = default;
};
struct Connected {
    // Supply voltage in millivolts; 0 when the recorder did not report it.
    double voltage = 0;
    // Versions in image slots 0 and 1; empty when the slot reports none.
    QString currentVersion;
    QString previousVersion;
    // Decimal digits, or empty when the recorder gave none.
    QString cpuID;
    // The connection arguments every `mcumgr` command starts with.
    QStringList conn;
    // Absent until the server lookup has finished. Compared by identity: each lookup's result
    // is a new value even when it holds the same resource.
    std::shared_ptr<const DeviceData> deviceData;

    bool operator==(const Connected &) const = default;
};
} // namespace device_state

// The recorder as the application knows it: initial (before the first check has finished),
// disconnected, or connected with what the recorder reported. Compared by value.
class DeviceState {
public:
    using Variant =
        std::variant<device_state::Initial, device_state::Disconnected, device_state::Connected>;

    DeviceState() = default;
    static DeviceState initial() { return DeviceState(device_state::Initial{}); }
    static DeviceState disconnected() { return DeviceState(device_state::Disconnected{}); }
    static DeviceState connected(device_state::Connected fields) {
        return DeviceState(std::move(fields));
    }

    bool isInitial() const { return std::holds_alternative<device_state::Initial>(value_); }
    bool isDisconnected() const {
        return std::holds_alternative<device_state::Disconnected>(value_);
    }
    // The connected fields; null in the other states.
    const device_state::Connected *connected() const {
        return std::get_if<device_state::Connected>(&value_);
    }

    const Variant &value() const { return value_; }
    // The log form, e.g. "DeviceState.connected(voltage: 4012, ...)".
    QString toString() const;

    bool operator==(const DeviceState &) const = default;

private:
    explicit DeviceState(Variant value)
        : value_(std::move(value)) {}
    Variant value_;
};

} // namespace qorvin
