#include "jobs/util/sd_cards.h"

#include <charconv>
#include <cmath>
#include <string>

namespace qorvin {

namespace {

// ECMAScript's Number.prototype.toPrecision(1) for a finite, non-negative value: the one-digit
// decimal n x 10^e nearest to the exact value of `x`, the larger n on a tie; fixed notation for
// -6 <= e < 1, exponential otherwise.
QString toPrecision1(double x) {
    if (x == 0)
        return QStringLiteral("0");
    // Given enough digits (a double has at most 767 significant decimal digits) to_chars writes
    // the exact binary value, so the rounding below sees the true value and can round halves
    // up, where to_chars' own rounding would take the even neighbour.
    char buffer[1024];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 800);
    const std::string exact(buffer, written.ptr);
    const std::size_t exponentAt = exact.find('e');
    int digit = exact[0] - '0';
    int exponent = std::stoi(exact.substr(exponentAt + 1));
    const std::string rest = exact.substr(2, exponentAt - 2); // the digits after "d."
    if (rest[0] >= '5') {
        ++digit;
        if (digit == 10) {
            digit = 1;
            ++exponent;
        }
    }
    if (exponent < -6 || exponent >= 1) {
        return QString::number(digit) + u'e' + (exponent < 0 ? u'-' : u'+') +
               QString::number(std::abs(exponent));
    }
    if (exponent == 0)
        return QString::number(digit);
    return QStringLiteral("0.") + QString(-exponent - 1, u'0') + QString::number(digit);
}

} // namespace

QString asGb(qint64 bytes) {
    const double gigabytes = static_cast<double>(bytes) / 1000 / 1000 / 1000;
    if (gigabytes < 0)
        return u'-' + toPrecision1(-gigabytes);
    return toPrecision1(gigabytes);
}

} // namespace qorvin
