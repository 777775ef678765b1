#include "platform/linux/stable_serial_path.h"

#include <QDir>
#include <QFileInfo>

namespace qorvin {

namespace {

// The first link in `dir` (by name, among those matching `pattern`) that points at `node`.
QString linkTo(const QString &node, const QString &dir, const QStringList &pattern) {
    const QString target = QFileInfo(node).canonicalFilePath();
    if (target.isEmpty())
        return {};
    const QDir links(dir);
    for (const QFileInfo &link : links.entryInfoList(
             pattern, QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (link.isSymLink() && link.canonicalFilePath() == target)
            return link.absoluteFilePath();
    }
    return {};
}

} // namespace

QString stableSerialPath(const QString &node, const QString &linkDir) {
    const QString link = linkTo(node, linkDir, {});
    return link.isEmpty() ? node : link;
}

QString recorderSerialPath(const QString &node, const QString &devDir, const QString &byIdDir) {
    const QString own = linkTo(node, devDir, {QStringLiteral("qorvin-recorder-*")});
    return own.isEmpty() ? stableSerialPath(node, byIdDir) : own;
}

} // namespace qorvin
