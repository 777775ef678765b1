#pragma once

#include <QString>

#include <optional>

namespace qorvin {

// Why `name` cannot name an export (one directory inside its date directory), or nothing when
// it can: empty, ".", "..", or holding "/", "\" or NUL are refused.
std::optional<QString> exportNameProblem(const QString &name);

} // namespace qorvin
