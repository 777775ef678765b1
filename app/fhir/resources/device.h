#pragma once

#include "fhir/resources/fhir_elements.h"
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qorvin {

// The FHIR R4 Device resource, restricted to the elements the app selects from the server.
// Read by the FHIR JSON rules (unknown elements ignored, a wrong JSON type fails with
// FhirFormatError); written with absent elements left out.

struct DeviceDeviceName {
    std::optional<QString> name = std::nullopt;
    std::optional<QString> type = std::nullopt;

    bool operator==(const DeviceDeviceName &) const = default;
    static DeviceDeviceName fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

struct DeviceProperty {
    std::optional<CodeableConcept> type = std::nullopt;
    QList<Quantity> valueQuantity = {};
    QList<CodeableConcept> valueCode = {};

    bool operator==(const DeviceProperty &) const = default;
    static DeviceProperty fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

struct Device {
    std::optional<QString> id = std::nullopt;
    QList<Identifier> identifier = {};
    QList<DeviceDeviceName> deviceName = {};
    std::optional<QString> status = std::nullopt;
    std::optional<QString> manufacturer = std::nullopt;
    std::optional<QString> manufactureDate = std::nullopt;
    std::optional<QString> expirationDate = std::nullopt;
    std::optional<QString> lotNumber = std::nullopt;
    std::optional<QString> serialNumber = std::nullopt;
    std::optional<QString> modelNumber = std::nullopt;
    std::optional<QString> partNumber = std::nullopt;
    std::optional<CodeableConcept> type = std::nullopt;
    std::optional<Reference> owner = std::nullopt;
    std::optional<Reference> patient = std::nullopt;
    QList<DeviceProperty> property = {};
    QList<Extension> extension = {};

    bool operator==(const Device &) const = default;
    static Device fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

} // namespace qorvin
