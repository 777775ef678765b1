#include "login_item.h"

#include "app_logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace qorvin::shell {

namespace {

// An Exec argument in double quotes: the desktop entry format wants `"`, `` ` ``, `$` and `\`
// escaped by a backslash inside quotes, then every backslash doubled again because the value
// is a string, and `%` doubled because it starts a field code.
QString quotedExecArgument(const QString &argument) {
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return u'"' + quoted + u'"';
}

} // namespace

LoginItem::LoginItem(QString program)
    : program_(std::move(program)) {}

QString LoginItem::autostartFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/qorvin-researcher.desktop");
}

bool LoginItem::isEnabled() const {
    return QFileInfo(autostartFile()).isFile();
}

std::optional<QString> LoginItem::desktopEntry(const QString &program) {
    if (program.contains(u'\n') || program.contains(u'\r'))
        return std::nullopt;
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Qorvin Researcher\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(quotedExecArgument(program));
}

std::optional<QString> LoginItem::write() const {
    const std::optional<QString> entry = desktopEntry(program_);
    if (!entry)
        return QStringLiteral("the program path holds a line break");
    const QString path = autostartFile();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot create %1").arg(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(entry->toUtf8()) < 0 || !file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> LoginItem::remove() const {
    QFile file(autostartFile());
    if (!file.exists() || file.remove())
        return std::nullopt;
    return file.errorString();
}

std::optional<QString> LoginItem::setEnabled(bool enabled) const {
    const std::optional<QString> failure = enabled ? write() : remove();
    if (failure)
        AppLogger::instance().e(
            QStringLiteral("Failed to %1 launch at login: %2")
                .arg(enabled ? QStringLiteral("enable") : QStringLiteral("disable"), *failure));
    return failure;
}

} // namespace qorvin::shell
