#pragma once

#include <QString>

namespace qorvin {

struct BatteryIcon {
    // Material icon name.
    QString name;
    // Drawn in the error colour (no voltage reported) rather than the tertiary one.
    bool isError = false;
    bool operator==(const BatteryIcon &) const = default;
};

// The battery icon for a supply voltage in millivolts, in the same bands as the battery text.
BatteryIcon batteryIconFor(double voltage);

} // namespace qorvin
