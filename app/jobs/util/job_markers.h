#pragma once

#include <QString>

#include <optional>

namespace qorvin {

// Creates the empty marker `name` in `exportDir`, creating the directory and its parents.
// Fails with FileSystemError.
void createMarker(const QString &exportDir, const QString &name);
// Deletes the marker if it exists. Fails with FileSystemError.
void removeMarker(const QString &exportDir, const QString &name);

// The failure path's file work: the job's marker goes, the export is marked in error with
// `errorText`. Never throws: the job's state already tells the failure, so what cannot be
// written here is only logged.
void recordFailure(const QString &exportDir, const QString &marker, const QString &errorText);

// The end of a run whose job object has gone: the same markers as a finished job leaves.
void finishMarkers(const QString &exportDir, const QString &marker,
                   const std::optional<QString> &failure);

// Whether `name` (of a file directly in an export) is one of the files its jobs keep there and
// remove again: the markers ".1" to ".4" and the error log.
bool isJobBookkeepingFile(const QString &name);

} // namespace qorvin
