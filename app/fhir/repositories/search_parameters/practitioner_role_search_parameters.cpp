/*
 * Ties the PractitionerRole search struct to the shared rendering and hashing helpers. fields()
 * gives the names and GraphQL arguments, valuesOf() gives the addresses of the matching members,
 * and the helpers walk both by index. The two lists hold 32 entries each and must stay in the same
 * order, because a swapped pair would send a value under another field's argument.
 */
#include "fhir/repositories/search_parameters/practitioner_role_search_parameters.h"

#include "fhir/repositories/search_parameters/search_parameter_fields.h"

namespace qorvin {

namespace {

const QString kTypeName = QStringLiteral("PractitionerRoleSearchParameters");

const QList<SearchParameterField> &fields() {
    static const QList<SearchParameterField> list = [] {
        // The shared list comes back by value, so appending here changes this copy and leaves the
        // common fields of other search types alone.
        QList<SearchParameterField> all = commonSearchParameterFields();
        all.append({
            {QStringLiteral("active"), QStringLiteral("active")},
            {QStringLiteral("date"), QStringLiteral("date")},
            {QStringLiteral("email"), QStringLiteral("email")},
            {QStringLiteral("endpoint"), QStringLiteral("endpoint")},
            {QStringLiteral("identifier"), QStringLiteral("identifier")},
            {QStringLiteral("location"), QStringLiteral("location")},
            {QStringLiteral("organization"), QStringLiteral("organization")},
            {QStringLiteral("phone"), QStringLiteral("phone")},
            {QStringLiteral("practitioner"), QStringLiteral("practitioner")},
            {QStringLiteral("role"), QStringLiteral("role")},
            {QStringLiteral("service"), QStringLiteral("service")},
            {QStringLiteral("specialty"), QStringLiteral("specialty")},
            {QStringLiteral("telecom"), QStringLiteral("telecom")},
        });
        return all;
    }();
    return list;
}

// Holds addresses, not copies: p must stay alive while the result is in use. The first nineteen
// entries follow commonSearchParameterFields(); active comes next at index 19, and practitioner is
// at index 27, as in fields().
SearchParameterValues valuesOf(const PractitionerRoleSearchParameters &p) {
    return {&p.cid,          &p.clastUpdated, &p.ctag,         &p.cprofile,       &p.csecurity,
            &p.csource,      &p.ctext,        &p.ccontent,     &p.clist,          &p.chas,
            &p.ctype,        &p.csort,        &p.ccount,       &p.crevinclude,    &p.csummary,
            &p.ctotal,       &p.celements,    &p.ccontained,   &p.ccontainedType, &p.active,
            &p.date,         &p.email,        &p.endpoint,     &p.identifier,     &p.location,
            &p.organization, &p.phone,        &p.practitioner, &p.role,           &p.service,
            &p.specialty,    &p.telecom};
}

} // namespace

QString PractitionerRoleSearchParameters::toGraphqlQuery() const {
    return renderGraphqlArguments(fields(), valuesOf(*this));
}

QJsonObject PractitionerRoleSearchParameters::toJson() const {
    return renderSearchParametersJson(fields(), valuesOf(*this));
}

QString PractitionerRoleSearchParameters::toString() const {
    return renderSearchParametersText(kTypeName, fields(), valuesOf(*this));
}

// The type name goes into the hash as well as the values, so the result does not depend on the
// field values alone. A field left out of valuesOf() would still count in operator== but no longer
// here.
size_t qHash(const PractitionerRoleSearchParameters &parameters, size_t seed) {
    return hashSearchParameters(kTypeName, valuesOf(parameters), seed);
}

} // namespace qorvin
