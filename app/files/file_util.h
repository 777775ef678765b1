#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

namespace qorvin {

// An absolute path with its last segment as name.
struct FileReference {
    QString path;
    QString name;
    bool operator==(const FileReference &) const = default;
};

// The regular files directly in `path` whose path ends with ".lmr" (case-sensitive), sorted by
// full path. A symbolic link is never one, wherever it points: a recording is what the folder
// holds, not what a link leads to (another file, a device, something that never ends).
QList<FileReference> getFilesInDirectory(const QString &path);

// The names of the symbolic links directly in `path` that end with ".lmr", sorted: what
// getFilesInDirectory() passed by, for saying so.
QStringList getLinkedRecordings(const QString &path);

// The sum of the sizes of `files`; files that have gone count 0. Blocks while it works.
qint64 getTotalFilesSize(const QList<FileReference> &files);

struct MoveOutcome {
    // Empty on success; otherwise what failed, naming the paths and the reason.
    QString failure;
    // Visible entries still in the source at the end: they arrived while the move ran.
    QStringList leftInSource;
    // On a refusal before anything moved: the names `destination` holds with other content.
    QStringList clashes;
    bool succeeded() const { return failure.isEmpty(); }
};

// Moves every visible entry of `source` into `destination` (renamed, or copied, verified and
// deleted when the two are on different file systems). Refuses before moving anything when
// `destination` already holds an entry of the same name with different content; an identical
// copy there counts as moved. Deletes only what it moved: hidden entries and anything that
// arrived meanwhile stay, and `source` itself is removed only when it is then empty. Blocks
// while it works.
MoveOutcome moveEntries(const QString &source, const QString &destination);

// moveEntries() as a yes or no.
bool move(const QString &source, const QString &destination);

// Deletes `path` with everything in it, on a worker thread. Fails with a FileSystemError when
// the path does not exist or cannot be deleted.
QCoro::Task<> deleteDirectory(QString path);

} // namespace qorvin
