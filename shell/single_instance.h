#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace qorvin::shell {

// One running app per user. The first start listens on a local socket in the user's runtime
// folder; a later start asks it to show its window and then ends. Only connections from the
// same user are heard.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket path: "qorvin-researcher.sock" in the runtime folder (private to the user).
    static QString socketPath();

    // True when this process is now the one instance; false when another one answered and was
    // asked to show its window.
    bool claim();

Q_SIGNALS:
    // Another start of the app asked this one to show its window.
    void activationRequested();

private:
    void onNewConnection();

    QLocalServer *server_ = nullptr;
};

} // namespace qorvin::shell
