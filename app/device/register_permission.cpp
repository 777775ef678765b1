/*
 * Goes through each role's codes and their codings and stops at the first coding whose code is
 * exactly "ict", case included.
 */
#include "device/register_permission.h"

#include <QJsonObject>

namespace qorvin {

bool mayRegisterDevices(const QJsonArray &practitionerRoles) {
    for (const QJsonValue &role : practitionerRoles) {
        // A missing or mistyped value becomes an empty object or array, so such a role is passed
        // over without an error.
        for (const QJsonValue &code : role.toObject().value(QLatin1String("code")).toArray()) {
            for (const QJsonValue &coding :
                 code.toObject().value(QLatin1String("coding")).toArray()) {
                if (coding.toObject().value(QLatin1String("code")).toString() == u"ict")
                    return true;
            }
        }
    }
    return false;
}

} // namespace qorvin
