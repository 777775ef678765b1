#include "support/tools_on_path.h"

#include "support/test_support.h"

#include <QFile>

namespace qorvin::test {

ToolsOnPath::ToolsOnPath()
    : oldPath_(qgetenv("PATH")) {
    qputenv("PATH", QFile::encodeName(dir_.path()) + ':' + oldPath_);
}

ToolsOnPath::~ToolsOnPath() {
    qputenv("PATH", oldPath_);
}

void ToolsOnPath::addScript(const QString &name, const QByteArray &script) const {
    const QString file = dir_.path() + u'/' + name;
    writeFile(file, script);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup);
}

void ToolsOnPath::hide(const QString &name) const {
    QFile::remove(dir_.path() + u'/' + name);
    qputenv("PATH", QFile::encodeName(dir_.path()));
}

QByteArray shellQuoted(const QString &text) {
    QByteArray quoted = QFile::encodeName(text);
    quoted.replace('\'', "'\\''");
    return '\'' + quoted + '\'';
}

} // namespace qorvin::test
