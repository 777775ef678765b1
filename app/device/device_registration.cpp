#include "device/device_registration.h"

#include <QJsonArray>

namespace qorvin {

bool hasServerIdentity(const QString &cpuID) {
    return !cpuID.isEmpty();
}

QString firstOrganisationReference(const QList<std::optional<QString>> &roleOrganisations) {
    for (const std::optional<QString> &reference : roleOrganisations)
        if (reference)
            return *reference;
    throw NoElementError();
}

QJsonObject newDeviceResource(const QString &cpuID, const QString &organisationReference) {
    return QJsonObject{
        {QStringLiteral("resourceType"), QStringLiteral("Device")},
        {QStringLiteral("identifier"), QJsonArray{QJsonObject{{QStringLiteral("value"), cpuID}}}},
        {QStringLiteral("owner"),
         QJsonObject{{QStringLiteral("reference"), organisationReference}}},
    };
}

} // namespace qorvin
