#include "support/secret_service_session.h"

#include <QDir>
#include <QProcess>

#include <csignal>
#include <stdexcept>

namespace qorvin::test {

SecretServiceSession::SecretServiceSession(const QString &home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    const QString runtime = home + QStringLiteral("/run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

    QProcess bus;
    bus.setProcessEnvironment(environment);
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--fork"),
               QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1")});
    if (!bus.waitForFinished(10000) || bus.exitCode() != 0)
        throw std::runtime_error("cannot start a D-Bus session (dbus-daemon)");
    const QStringList lines =
        QString::fromUtf8(bus.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() < 2)
        throw std::runtime_error("dbus-daemon gave no address");
    address_ = lines[0].trimmed();
    busPid_ = lines[1].trimmed().toLongLong();

    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    QProcess keyring;
    keyring.setProcessEnvironment(environment);
    // The password on standard input unlocks (and first creates) the login keyring.
    keyring.start(QStringLiteral("gnome-keyring-daemon"),
                  {QStringLiteral("--unlock"), QStringLiteral("--components=secrets"),
                   QStringLiteral("--daemonize")});
    keyring.write("qorvin-test-keyring");
    keyring.closeWriteChannel();
    if (!keyring.waitForFinished(10000) || keyring.exitCode() != 0)
        throw std::runtime_error("cannot start gnome-keyring-daemon");
    // It prints GNOME_KEYRING_CONTROL=… and SSH_AUTH_SOCK=…; the pid is found on the bus later
    // if at all, so the daemon is ended through its control directory going away with the bus.
    const QString printed = QString::fromUtf8(keyring.readAllStandardOutput());
    for (const QString &line : printed.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("GNOME_KEYRING_PID=")))
            keyringPid_ = line.mid(18).toLongLong();
    }
}

SecretServiceSession::~SecretServiceSession() {
    if (keyringPid_ > 0)
        ::kill(pid_t(keyringPid_), SIGTERM);
    if (busPid_ > 0)
        ::kill(pid_t(busPid_), SIGTERM);
}

QProcessEnvironment SecretServiceSession::environment(QProcessEnvironment base) const {
    base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    return base;
}

} // namespace qorvin::test
