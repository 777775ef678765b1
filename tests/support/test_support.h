#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qorvin::test {

// Writes `content` to `path`, creating missing parent folders.
void writeFile(const QString &path, const QByteArray &content = {});
QByteArray readFile(const QString &path);
// Creates `path` and its missing parents.
void makeDir(const QString &path);
// Names of the entries directly in `path` (hidden ones included), sorted.
QStringList entriesOf(const QString &path);

struct CliResult {
    int exitCode = -1;
    QString stdOut;
    QString stdErr;
};

// A home of its own for child processes: HOME and the XDG folders point inside it.
class IsolatedHome {
public:
    IsolatedHome();
    QString path() const { return dir_.path(); }
    QString dataRoot() const;
    QString settingsFile() const;
    QProcessEnvironment environment() const;

private:
    QTemporaryDir dir_;
};

// Whether a child of this process runs the program `name` (compared as the kernel keeps it,
// cut to 15 characters).
bool childRuns(const QByteArray &name);

// Runs the `qorvin` command with `arguments` in `home`, waiting for it to end.
CliResult runCli(const QStringList &arguments, const IsolatedHome &home);

} // namespace qorvin::test
