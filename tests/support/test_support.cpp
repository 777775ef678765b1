#include "support/test_support.h"
#include "test_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace qorvin::test {

void writeFile(const QString &path, const QByteArray &content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write test file %s", qPrintable(path));
    file.write(content);
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void makeDir(const QString &path) {
    QDir().mkpath(path);
}

QStringList entriesOf(const QString &path) {
    QStringList names =
        QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

IsolatedHome::IsolatedHome()
    : dir_(QDir::tempPath() + QStringLiteral("/qorvin home XXXXXX")) {}

QString IsolatedHome::dataRoot() const {
    return path() + QStringLiteral("/.local/share/Qorvin/Qorvin Researcher/data");
}

QString IsolatedHome::settingsFile() const {
    return path() + QStringLiteral("/.config/Qorvin/Qorvin Researcher.conf");
}

QProcessEnvironment IsolatedHome::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), path() + QStringLiteral("/.cache"));
    env.remove(QStringLiteral("XDG_DOWNLOAD_DIR"));
    env.remove(QStringLiteral("QORVIN_VERBOSE"));
    return env;
}

CliResult runCli(const QStringList &arguments, const IsolatedHome &home) {
    QProcess process;
    process.setProcessEnvironment(home.environment());
    process.start(QStringLiteral(QORVIN_BIN_DIR "/qorvin"), arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

bool childRuns(const QByteArray &name) {
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state parent ..."
        const QByteArray text = stat.readAll();
        const qsizetype open = text.indexOf('(');
        const qsizetype close = text.lastIndexOf(')');
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (text.mid(open + 1, close - open - 1) == name.left(15) && fields.size() > 1 &&
            fields[1].toLongLong() == QCoreApplication::applicationPid())
            return true;
    }
    return false;
}

} // namespace qorvin::test
