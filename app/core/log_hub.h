#pragma once

#include <QString>

namespace qorvin {

// The second logging front: same record layout as AppLogger, written to the console. Used by
// the state-holder observer and the HTTP logging interceptor.
class LogHub {
public:
    void debug(const QString &message) const;
    void error(const QString &message) const;
};

} // namespace qorvin
