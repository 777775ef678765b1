#include "jobs/util/export_name.h"

#include "core/app_paths.h"

#include <QDate>
#include <QFileInfo>

namespace qorvin {

std::optional<QString> exportNameProblem(const QString &name) {
    if (name.isEmpty())
        return QStringLiteral("An export name must not be empty");
    if (name == u"." || name == u"..")
        return QStringLiteral("An export name must not be \"%1\"").arg(name);
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return QStringLiteral("An export name must not contain \"/\", \"\\\" or NUL: ") + name;
    return std::nullopt;
}

std::optional<QString> newExportNameProblem(const QString &name) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("Please provide a name: an export name must not be empty or blank");
    return exportNameProblem(name);
}

QString todaysExportDir(const QString &name) {
    return AppPaths::dataRoot() + u'/' +
           QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + u'/' + name;
}

bool todaysExportExists(const QString &name) {
    return QFileInfo(todaysExportDir(name)).isDir();
}

} // namespace qorvin
