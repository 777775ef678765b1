#include "store/export_removal.h"

#include "files/file_util.h"

#include <QDir>
#include <QFileInfo>

namespace qorvin {

std::optional<QString> storedExportProblem(const QString &path, const QString &dataRoot) {
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("No such export: ") + path;
    if (info.isSymLink() || !info.isDir())
        return QStringLiteral("Not an export directory: ") + path;
    const QString root = QFileInfo(dataRoot).canonicalFilePath();
    const QString exportPath = info.canonicalFilePath();
    const QFileInfo date(QFileInfo(exportPath).path());
    if (root.isEmpty() || QFileInfo(date.path()).canonicalFilePath() != root)
        return QStringLiteral("Not an export of the store at %1: %2").arg(dataRoot, path);
    // The canonical path would hide a link on the way: the path as given must lead there too.
    if (QFileInfo(info.absolutePath()).isSymLink())
        return QStringLiteral("Not an export of the store at %1: %2").arg(dataRoot, path);
    return std::nullopt;
}

QCoro::Task<> removeExport(QString path) {
    co_await deleteDirectory(path);
}

} // namespace qorvin
