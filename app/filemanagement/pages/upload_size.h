#pragma once

#include <QString>

namespace qorvin {

// A file's size as the uploads list shows it: bytes / 1024 / 1024 / 1000 with exactly two
// decimals ("1.00" for 1,048,576,000 bytes).
QString uploadSizeNumber(qint64 bytes);

} // namespace qorvin
