#pragma once

#include <QString>

class QObject;

namespace qorvin {

// The battery text for a supply voltage in millivolts: "Error" for exactly 0 (not reported),
// "Empty" below 3600, then "20%", "40%", "60%", "70%", "80%", "90%" and, from 4130, "100%";
// "Unknown" for a voltage that is not a number. Bands include their lower bound. The three
// words come from the message catalogue of `context`'s locale.
QString getBatteryPercentage(const QObject *context, double voltage);

} // namespace qorvin
