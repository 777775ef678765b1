// The reader of search answers on arbitrary JSON: a cursor or a GraphQlAnswerError.
#include "fhir/repositories/fhir_search_cursor.h"
#include "fhir/resources/device.h"
#include "fhir/resources/practitioner_role.h"

#include <QJsonDocument>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(
        reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    const QJsonValue answer =
        document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    try {
        const auto devices = qorvin::readFhirSearchCursor<qorvin::Device>(
            answer, QStringLiteral("DeviceConnection"));
        for (const auto &edge : devices.edges)
            (void)edge.resource.toJson();
    } catch (const qorvin::GraphQlAnswerError &) {
    }
    try {
        (void)qorvin::readFhirSearchCursor<qorvin::PractitionerRole>(
            answer, QStringLiteral("PractitionerRoleConnection"));
    } catch (const qorvin::GraphQlAnswerError &) {
    }
    return 0;
}
