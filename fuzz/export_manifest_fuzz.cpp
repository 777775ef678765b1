// An export's manifest on arbitrary bytes: whatever it holds, it parses or is refused, and what
// parses writes back to the same manifest.
#include "provenance/export_manifest.h"

#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qorvin::ManifestReading reading = qorvin::parseManifest(bytes);
    if (const auto *manifest = std::get_if<qorvin::ExportManifest>(&reading)) {
        const qorvin::ManifestReading again =
            qorvin::parseManifest(QJsonDocument(manifest->toJson()).toJson());
        const auto *reparsed = std::get_if<qorvin::ExportManifest>(&again);
        if (!reparsed || reparsed->recordings != manifest->recordings ||
            reparsed->source != manifest->source)
            std::abort();
    }
    return 0;
}
