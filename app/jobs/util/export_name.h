#pragma once

#include <QString>

#include <optional>

namespace qorvin {

// Why `name` cannot name an export (one directory inside its date directory), or nothing when
// it can: empty, ".", "..", or holding "/", "\" or NUL are refused.
std::optional<QString> exportNameProblem(const QString &name);

// Why `name` cannot name an export about to be made: as exportNameProblem, and also a name of
// blanks only, which would make a folder nobody can tell apart in the history. Exports already
// in the store keep whatever name they have.
std::optional<QString> newExportNameProblem(const QString &name);

// Where an export named `name` started today goes: data/<today's local date, YYYY-MM-DD>/<name>
// below the support directory.
QString todaysExportDir(const QString &name);

// Whether an export named `name` was already started today: an import under that name would
// add to it rather than make a new one.
bool todaysExportExists(const QString &name);

} // namespace qorvin
