#pragma once

#include <QJsonArray>

namespace qorvin {

// Whether a user may register recorders: at least one of the user's FHIR PractitionerRole
// resources has a `code` whose `coding` list holds a coding with the code "ict". Roles without
// codes, or no roles, give no permission.
bool mayRegisterDevices(const QJsonArray &practitionerRoles);

} // namespace qorvin
