/*
 * Gives a status its word; a value outside the enumeration leaves the switch and reads "fail" as
 * well.
 */
#include "doctor/setup_check.h"

namespace qorvin::cli {

QString statusWord(SetupCheck::Status status) {
    switch (status) {
    case SetupCheck::Status::ok:
        return QStringLiteral("ok");
    case SetupCheck::Status::warn:
        return QStringLiteral("warn");
    case SetupCheck::Status::fail:
        break;
    }
    return QStringLiteral("fail");
}

} // namespace qorvin::cli
