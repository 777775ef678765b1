#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

namespace qorvin {

// An absolute path with its last segment as name.
struct FileReference {
    QString path;
    QString name;
    bool operator==(const FileReference &) const = default;
};

// The regular files directly in `path` whose path ends with ".lmr" (case-sensitive), sorted by
// full path.
QList<FileReference> getFilesInDirectory(const QString &path);

// Renames every visible entry of `source` into `destination`, then deletes `source` with the
// hidden entries left in it. Returns false, leaving `source` and what is still in it in place,
// when any entry cannot be moved or has not arrived. Blocks while it works.
bool move(const QString &source, const QString &destination);

// Deletes `path` with everything in it, on a worker thread. Fails with a FileSystemError when
// the path does not exist or cannot be deleted.
QCoro::Task<> deleteDirectory(QString path);

} // namespace qorvin
