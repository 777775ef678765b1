#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace qorvin::test {

// A real secret service for child processes: a D-Bus session bus of its own with
// gnome-keyring-daemon on it, its keyring unlocked, all under `home`. Stopped with this object.
class SecretServiceSession {
public:
    explicit SecretServiceSession(const QString &home);
    ~SecretServiceSession();

    // `base` with the session bus address set.
    QProcessEnvironment environment(QProcessEnvironment base) const;

private:
    QString address_;
    qint64 busPid_ = 0;
    qint64 keyringPid_ = 0;
};

} // namespace qorvin::test
