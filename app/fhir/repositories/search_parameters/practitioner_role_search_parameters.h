#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qorvin {

// Searches FHIR PractitionerRole resources; the system itself sets only practitioner.
// Every field is optional; set any subset by name: PractitionerRoleSearchParameters{.practitioner =
// ...}.
struct PractitionerRoleSearchParameters {
    std::optional<QString> cid = std::nullopt;
    std::optional<QString> clastUpdated = std::nullopt;
    std::optional<QString> ctag = std::nullopt;
    std::optional<QString> cprofile = std::nullopt;
    std::optional<QString> csecurity = std::nullopt;
    std::optional<QString> csource = std::nullopt;
    std::optional<QString> ctext = std::nullopt;
    std::optional<QString> ccontent = std::nullopt;
    std::optional<QString> clist = std::nullopt;
    std::optional<QString> chas = std::nullopt;
    std::optional<QString> ctype = std::nullopt;
    std::optional<QString> csort = std::nullopt;
    std::optional<QString> ccount = std::nullopt;
    std::optional<QString> crevinclude = std::nullopt;
    std::optional<QString> csummary = std::nullopt;
    std::optional<QString> ctotal = std::nullopt;
    std::optional<QString> celements = std::nullopt;
    std::optional<QString> ccontained = std::nullopt;
    std::optional<QString> ccontainedType = std::nullopt;
    std::optional<QString> active = std::nullopt;
    std::optional<QString> date = std::nullopt;
    std::optional<QString> email = std::nullopt;
    std::optional<QString> endpoint = std::nullopt;
    std::optional<QString> identifier = std::nullopt;
    std::optional<QString> location = std::nullopt;
    std::optional<QString> organization = std::nullopt;
    std::optional<QString> phone = std::nullopt;
    std::optional<QString> practitioner = std::nullopt;
    std::optional<QString> role = std::nullopt;
    std::optional<QString> service = std::nullopt;
    std::optional<QString> specialty = std::nullopt;
    std::optional<QString> telecom = std::nullopt;

    bool operator==(const PractitionerRoleSearchParameters &) const = default;

    // The GraphQL argument list of the connection query: one line per field (empty when the
    // field is absent or empty), each ended by a line feed.
    QString toGraphqlQuery() const;
    QJsonObject toJson() const;
    QString toString() const;
};

size_t qHash(const PractitionerRoleSearchParameters &parameters, size_t seed = 0);

} // namespace qorvin
