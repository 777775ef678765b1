#include "device/models/battery_icon.h"

#include <cmath>

namespace qorvin {

BatteryIcon batteryIconFor(double voltage) {
    if (std::isnan(voltage))
        return {QStringLiteral("battery_unknown"), false};
    if (voltage == 0)
        return {QStringLiteral("battery_alert_sharp"), true};
    struct Band {
        double below;
        const char *icon;
    };
    static constexpr Band bands[] = {
        {3600, "battery_0_bar"}, {3700, "battery_1_bar"}, {3800, "battery_2_bar"},
        {3900, "battery_3_bar"}, {4000, "battery_4_bar"}, {4100, "battery_5_bar"},
        {4130, "battery_6_bar"},
    };
    for (const Band &band : bands) {
        if (voltage < band.below)
            return {QLatin1String(band.icon), false};
    }
    return {QStringLiteral("battery_full"), false};
}

} // namespace qorvin
