#include "device/models/battery_model.h"

#include "l10n/s.h"

#include <array>
#include <cmath>
#include <utility>

namespace qorvin {

QString getBatteryPercentage(const QObject *context, double voltage) {
    const S s = S::of(context);
    if (std::isnan(voltage))
        return s.deviceBatteryUnknown();
    if (voltage == 0)
        return s.deviceBatteryError();
    // Lower bounds, highest first; the cells' discharge curve is flat in the middle.
    static constexpr std::array<std::pair<double, const char *>, 7> bands{{
        {4130, "100%"},
        {4100, "90%"},
        {4000, "80%"},
        {3900, "70%"},
        {3800, "60%"},
        {3700, "40%"},
        {3600, "20%"},
    }};
    for (const auto &[lowerBound, text] : bands)
        if (voltage >= lowerBound)
            return QString::fromLatin1(text);
    return s.deviceBatteryEmpty();
}

} // namespace qorvin
