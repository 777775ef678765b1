#pragma once

#include <QJsonObject>

#include <optional>

namespace qorvin {

// What the server knows of the recorder: its FHIR `Device` resource (standard R4 JSON form), or
// absent when the server has none, that is when the recorder is not registered.
struct DeviceData {
    std::optional<QJsonObject> device;
    // The lookup failed (no answer, or an error answer): whether the recorder is registered is
    // unknown. Set with `device` absent; the next check of the recorder looks again.
    bool lookupFailed = false;
};

} // namespace qorvin
