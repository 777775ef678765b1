#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace qorvin {

// Why `path` is not an export of the store at `dataRoot` (a directory exactly two levels below
// it, data/<date>/<name>, reached without symbolic links), or nothing when it is one.
std::optional<QString> storedExportProblem(const QString &path, const QString &dataRoot);

// Deletes an export with all its content. A date directory left empty stays; the next scan
// leaves it out. Fails with a FileSystemError when `path` cannot be deleted.
QCoro::Task<> removeExport(QString path);

} // namespace qorvin
