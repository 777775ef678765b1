#include "platform/linux/stable_serial_path.h"

#include <QDir>
#include <QFileInfo>

namespace qorvin {

QString stableSerialPath(const QString &node, const QString &linkDir) {
    const QString target = QFileInfo(node).canonicalFilePath();
    if (target.isEmpty())
        return node;
    const QDir links(linkDir);
    for (const QFileInfo &link :
         links.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (link.isSymLink() && link.canonicalFilePath() == target)
            return link.absoluteFilePath();
    }
    return node;
}

} // namespace qorvin
