#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace qorvin {

// Registration needs an organisation and the user has none.
class NoElementError : public std::runtime_error {
public:
    NoElementError()
        : std::runtime_error("No element") {}
};

// The recorder reports no CPU id, so it has nothing to be registered under.
class UnregistrableRecorderError : public std::runtime_error {
public:
    UnregistrableRecorderError()
        : std::runtime_error("the recorder reports no CPU id, so it cannot be registered") {}
};

// Whether a recorder can be looked up on the server or registered there. A recorder whose CPU
// id reads as empty cannot: an empty identifier would match every Device on the server, and
// registering it would create a Device that identifies nothing.
bool hasServerIdentity(const QString &cpuID);

// The organisation a new Device is owned by: the first present reference text among the
// organisation references of the user's practitioner roles, in role order (absent for a role
// without an organisation or a reference without text). Throws NoElementError when none has one.
QString firstOrganisationReference(const QList<std::optional<QString>> &roleOrganisations);

// The FHIR Device resource that registers a recorder: its CPU id as the one identifier's value,
// owned by the organisation; nothing else.
QJsonObject newDeviceResource(const QString &cpuID, const QString &organisationReference);

} // namespace qorvin
