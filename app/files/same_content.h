#pragma once

#include <QString>

namespace qorvin {

// True when both paths are regular files with the same bytes. Opens without blocking, so a FIFO
// or device never hangs the comparison (it simply differs).
bool haveSameContent(const QString &first, const QString &second);

// True when `path` exists in any form (a dangling link included).
bool pathExists(const QString &path);

} // namespace qorvin
