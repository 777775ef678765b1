#include "fhir/repositories/gql_operations.h"

namespace qorvin::gql_operations {

namespace {

const QString kCodeableConcept =
    QStringLiteral("text coding { system version code display userSelected }");

QString deviceSelection() {
    return QStringLiteral("id\n"
                          "identifier { use type { %1 } system value }\n"
                          "deviceName { name type }\n"
                          "status\n"
                          "manufacturer\n"
                          "manufactureDate\n"
                          "expirationDate\n"
                          "lotNumber\n"
                          "serialNumber\n"
                          "modelNumber\n"
                          "partNumber\n"
                          "type { %1 }\n"
                          "owner { type reference }\n"
                          "patient { type reference }\n"
                          "property { type { %1 } valueQuantity { value unit system code } "
                          "valueCode { %1 } }\n"
                          "extension { url "
                          "valueAttachment { title contentType language data url size hash "
                          "creation } "
                          "valueDecimal valueString valueReference { type reference } valueUrl "
                          "valueUri valueBoolean valueCode "
                          "valueCoding { system version code display userSelected } "
                          "valueCodeableConcept { %1 } valueDateTime valueInteger }\n")
        .arg(kCodeableConcept);
}

QString connectionCall(const QString &field, const QString &arguments) {
    if (arguments.trimmed().isEmpty())
        return field;
    return field + u'(' + arguments + u')';
}

const QString kPaging = QStringLiteral("count offset pageSize first previous next last\n");

} // namespace

QString deviceSearch(const QString &arguments) {
    return QStringLiteral("query {\n") +
           connectionCall(QStringLiteral("DeviceConnection"), arguments) + QStringLiteral(" {\n") +
           kPaging + QStringLiteral("edges { mode score resource { ... on Device {\n") +
           deviceSelection() + QStringLiteral("} } }\n}\n}\n");
}

QString practitionerRoleSearch(const QString &arguments) {
    return QStringLiteral("query {\n") +
           connectionCall(QStringLiteral("PractitionerRoleConnection"), arguments) +
           QStringLiteral(" {\n") + kPaging +
           QStringLiteral("edges { mode score resource { ... on PractitionerRole {\n"
                          "id active code { %1 } organization { type reference } "
                          "practitioner { type reference }\n} } }\n}\n}\n")
               .arg(kCodeableConcept);
}

QString deviceCreate() {
    return QStringLiteral(
               "mutation($entity: DeviceCreateInput!) {\nDeviceCreate(res: $entity) {\n") +
           deviceSelection() + QStringLiteral("}\n}\n");
}

QString me() {
    return QStringLiteral("query { Me { reference } }");
}

} // namespace qorvin::gql_operations
