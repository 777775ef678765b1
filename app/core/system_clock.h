#pragma once

#include <QDateTime>

namespace qorvin {

// A time source giving the current instant; replaceable where a test needs a fixed time.
class SystemClock {
public:
    virtual ~SystemClock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTimeUtc(); }
};

} // namespace qorvin
