#pragma once

#include "cards/sd_card_model.h"
#include "provenance/export_manifest.h"

#include <QString>

#include <optional>

namespace qorvin {

// The hidden file a card copy leaves in its staging folder, naming the card the recordings came
// from, so the import that later takes them can record it.
inline const QString kCardIdentityFileName = QStringLiteral(".qorvin-card.json");

// Records `card`'s identity in `stagingDir`, whole or not at all. Fails with FileSystemError.
void writeCardIdentity(const QString &stagingDir, const SdCardInfo &card);

// The card named in `stagingDir`, or nothing when there is no readable identity.
std::optional<ManifestSource> readCardIdentity(const QString &stagingDir);

} // namespace qorvin
