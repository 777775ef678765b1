#pragma once

#include "files/lmr_metadata.h"

#include <QString>

namespace qorvin {

// The metadata of the first recording (by path) directly in `directory`. Fails with
// std::runtime_error "Exception: No files" when there is none, else as FileFormat does.
LmrMetadata extractMetadata(const QString &directory);

// Both text forms of a CPU id. Ids with the top bit set are shown as their unsigned 64-bit
// pattern, so the long form is always 16 hex digits.
LmrMetadata lmrMetadataOf(qint64 cpuid);

// The value of the last 8 hex digits of the CPU id's 16-digit form: its low 32 bits.
quint32 getCpuId(qint64 cpuid);

} // namespace qorvin
