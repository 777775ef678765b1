#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qorvin {

// Searches FHIR PractitionerRole resources; the system itself sets only practitioner.
// Every field is optional; set any subset by name: PractitionerRoleSearchParameters{.practitioner = ...}.
struct PractitionerRoleSearchParameters {
    std::optional<QString> cid;
    std::optional<QString> clastUpdated;
    std::optional<QString> ctag;
    std::optional<QString> cprofile;
    std::optional<QString> csecurity;
    std::optional<QString> csource;
    std::optional<QString> ctext;
    std::optional<QString> ccontent;
    std::optional<QString> clist;
    std::optional<QString> chas;
    std::optional<QString> ctype;
    std::optional<QString> csort;
    std::optional<QString> ccount;
    std::optional<QString> crevinclude;
    std::optional<QString> csummary;
    std::optional<QString> ctotal;
    std::optional<QString> celements;
    std::optional<QString> ccontained;
    std::optional<QString> ccontainedType;
    std::optional<QString> active;
    std::optional<QString> date;
    std::optional<QString> email;
    std::optional<QString> endpoint;
    std::optional<QString> identifier;
    std::optional<QString> location;
    std::optional<QString> organization;
    std::optional<QString> phone;
    std::optional<QString> practitioner;
    std::optional<QString> role;
    std::optional<QString> service;
    std::optional<QString> specialty;
    std::optional<QString> telecom;

    bool operator==(const PractitionerRoleSearchParameters &) const = default;

    // The GraphQL argument list of the connection query: one line per field (empty when the
    // field is absent or empty), each ended by a line feed.
    QString toGraphqlQuery() const;
    QJsonObject toJson() const;
    QString toString() const;
};

size_t qHash(const PractitionerRoleSearchParameters &parameters, size_t seed = 0);

} // namespace qorvin
