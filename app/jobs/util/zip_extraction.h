#pragma once

#include "files/sha256.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

namespace qorvin {

// Whether an archive entry of this raw name is unpacked into the export directory: only
// entries at the top level of the archive ("__MACOSX/." resource forks, anything holding "/" or
// "\", directory entries and names that would not stay inside the directory are skipped).
bool isTopLevelEntryName(const QByteArray &rawName);

// Unpacks the top-level entries of the ZIP archive at `archivePath` into `exportDir`, in
// archive order, each replacing a file of the same name. Symbolic-link entries are skipped.
// Fails with FileSystemError when the archive cannot be read or a file cannot be written.
// With `digests`, each written file's size and SHA-256, hashed as it is unpacked, go there by
// file name. With `archiveDigest`, the archive's own size and SHA-256 go there (nothing when
// it could not be read through); the archive is then read once for both, where its layout is
// known. Blocking; meant for a worker thread.
void extractTopLevelEntries(const QString &archivePath, const QString &exportDir,
                            std::map<QString, FileDigest> *digests = nullptr,
                            std::optional<FileDigest> *archiveDigest = nullptr);

} // namespace qorvin
