#pragma once

#include <QString>

namespace qorvin {

// Whether a path names a firmware image by its extension: the text after the last full stop of
// the file name is exactly "bin" (a name without a full stop counts as a whole).
bool hasFirmwareExtension(const QString &path);

} // namespace qorvin
