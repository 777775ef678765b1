/*
 * Describes the 31 Device search fields twice, as a list of names and as a list of pointers to
 * values, and hands them to the shared helpers. The three renderings pair the two lists by
 * position, while the hash takes the values and the type name. A new search field therefore needs
 * an entry at the same position in fields() and in valuesOf().
 */
#include "fhir/repositories/search_parameters/device_search_parameters.h"

#include "fhir/repositories/search_parameters/search_parameter_fields.h"

namespace qorvin {

namespace {

const QString kTypeName = QStringLiteral("DeviceSearchParameters");

const QList<SearchParameterField> &fields() {
    // Built on the first call and reused afterwards; C++ runs this initialiser once even when
    // several threads arrive together.
    static const QList<SearchParameterField> list = [] {
        QList<SearchParameterField> all = commonSearchParameterFields();
        // These follow the nineteen shared fields, so deviceName has index 19 and url index 30.
        all.append({
            {QStringLiteral("deviceName"), QStringLiteral("device_name")},
            {QStringLiteral("identifier"), QStringLiteral("identifier")},
            {QStringLiteral("location"), QStringLiteral("location")},
            {QStringLiteral("manufacturer"), QStringLiteral("manufacturer")},
            {QStringLiteral("model"), QStringLiteral("model")},
            {QStringLiteral("organization"), QStringLiteral("organization")},
            {QStringLiteral("patient"), QStringLiteral("patient")},
            {QStringLiteral("status"), QStringLiteral("status")},
            {QStringLiteral("type"), QStringLiteral("type")},
            {QStringLiteral("udiCarrier"), QStringLiteral("udi_carrier")},
            {QStringLiteral("udiDi"), QStringLiteral("udi_di")},
            {QStringLiteral("url"), QStringLiteral("url")},
        });
        return all;
    }();
    return list;
}

// The pointers lead into p, so the result must not outlive it; the callers below use it up within
// one expression. Identifier is at index 20 here and in fields().
SearchParameterValues valuesOf(const DeviceSearchParameters &p) {
    return {&p.cid,        &p.clastUpdated, &p.ctag,         &p.cprofile,       &p.csecurity,
            &p.csource,    &p.ctext,        &p.ccontent,     &p.clist,          &p.chas,
            &p.ctype,      &p.csort,        &p.ccount,       &p.crevinclude,    &p.csummary,
            &p.ctotal,     &p.celements,    &p.ccontained,   &p.ccontainedType, &p.deviceName,
            &p.identifier, &p.location,     &p.manufacturer, &p.model,          &p.organization,
            &p.patient,    &p.status,       &p.type,         &p.udiCarrier,     &p.udiDi,
            &p.url};
}

} // namespace

QString DeviceSearchParameters::toGraphqlQuery() const {
    return renderGraphqlArguments(fields(), valuesOf(*this));
}

QJsonObject DeviceSearchParameters::toJson() const {
    return renderSearchParametersJson(fields(), valuesOf(*this));
}

QString DeviceSearchParameters::toString() const {
    return renderSearchParametersText(kTypeName, fields(), valuesOf(*this));
}

// Covers every field operator== compares, so equal parameters hash alike under the same seed.
size_t qHash(const DeviceSearchParameters &parameters, size_t seed) {
    return hashSearchParameters(kTypeName, valuesOf(parameters), seed);
}

} // namespace qorvin
