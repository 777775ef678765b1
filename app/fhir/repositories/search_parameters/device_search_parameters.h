#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qorvin {

// Searches FHIR Device resources; the system itself sets only identifier.
// Every field is optional; set any subset by name: DeviceSearchParameters{.identifier = ...}.
struct DeviceSearchParameters {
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
    std::optional<QString> deviceName;
    std::optional<QString> identifier;
    std::optional<QString> location;
    std::optional<QString> manufacturer;
    std::optional<QString> model;
    std::optional<QString> organization;
    std::optional<QString> patient;
    std::optional<QString> status;
    std::optional<QString> type;
    std::optional<QString> udiCarrier;
    std::optional<QString> udiDi;
    std::optional<QString> url;

    bool operator==(const DeviceSearchParameters &) const = default;

    // The GraphQL argument list of the connection query: one line per field (empty when the
    // field is absent or empty), each ended by a line feed.
    QString toGraphqlQuery() const;
    QJsonObject toJson() const;
    QString toString() const;
};

size_t qHash(const DeviceSearchParameters &parameters, size_t seed = 0);

} // namespace qorvin
