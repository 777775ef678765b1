#pragma once

#include <QString>

namespace qorvin {

// A file's size as the uploads list shows it: bytes / 1024 / 1024 / 1000 with exactly two
// decimals, written in the interface language ("1.00" for 1,048,576,000 bytes in English,
// "1,00" in French).
QString uploadSizeNumber(qint64 bytes);

// A number text written with a full stop as its decimal point ("0.3", "31.9 GB"), with the
// interface language's decimal point instead.
QString withLocaleDecimalPoint(QString text);

} // namespace qorvin
