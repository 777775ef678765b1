#pragma once

#include "files/sha256.h"
#include "provenance/export_manifest.h"

#include <QString>

#include <atomic>
#include <map>

namespace qorvin {

// Digests of files by name, taken while their bytes passed (a copy or an unpacking).
using PassedDigests = std::map<QString, FileDigest>;

// Digests of the regular files `names` directly in `dir`, read side by side on threads that
// inherit the caller's priority; a file that cannot be read gives nothing under its name.
// `filesDone`, when given, counts each file as it is read, for a watcher on another thread.
// Blocking.
std::map<QString, std::optional<FileDigest>>
digestFilesIn(const QString &dir, const QStringList &names,
              std::atomic<qint64> *filesDone = nullptr);

// The manifest of `exportDir` as it is now: every recording in it, with the digest taken as it
// passed where there is one, otherwise (moved or already there) read now. Blocking.
ExportManifest buildManifest(const QString &exportDir, const ManifestSource &source,
                             const PassedDigests &passed, const QString &appVersion);

} // namespace qorvin
