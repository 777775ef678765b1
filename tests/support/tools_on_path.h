#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace qorvin::test {

// A temporary folder of fixture programs put first on this process's PATH (so child processes
// started by name find them there); the old PATH comes back when it goes.
class ToolsOnPath {
public:
    ToolsOnPath();
    ~ToolsOnPath();
    ToolsOnPath(const ToolsOnPath &) = delete;
    ToolsOnPath &operator=(const ToolsOnPath &) = delete;

    QString path() const { return dir_.path(); }
    // Writes an executable script `name` into the folder.
    void addScript(const QString &name, const QByteArray &script) const;
    // Removes `name` from the folder and leaves only the folder on PATH: a program of that name
    // can no longer be found.
    void hide(const QString &name) const;

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

// Quotes `text` for a POSIX shell script (single quotes, with embedded ones escaped).
QByteArray shellQuoted(const QString &text);

} // namespace qorvin::test
