#include "single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

namespace qorvin::shell {

namespace {

constexpr QByteArrayView kShowRequest = "show\n";
constexpr int kAnswerWaitMs = 2000;

// The kernel's word on who is at the other end: a message from another user is ignored.
bool peerIsSameUser(const QLocalSocket &socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) !=
        0)
        return false;
    return credentials.uid == getuid();
}

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath() {
    // QStandardPaths checks the runtime folder belongs to the user and is private.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/qorvin-researcher.sock");
}

bool SingleInstance::claim() {
    const QString path = socketPath();
    {
        QLocalSocket other;
        other.connectToServer(path);
        if (other.waitForConnected(kAnswerWaitMs)) {
            other.write(kShowRequest.data(), kShowRequest.size());
            other.waitForBytesWritten(kAnswerWaitMs);
            // The first instance answers once it has shown its window.
            other.waitForReadyRead(kAnswerWaitMs);
            return false;
        }
    }
    // Nobody answered: what is left is the socket of an app that ended without cleaning up.
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    // Without the socket the app still runs; only a second start would open a second window.
    server_->listen(path);
    return true;
}

void SingleInstance::onNewConnection() {
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine(64);
            if (line == kShowRequest.toByteArray()) {
                Q_EMIT activationRequested();
                socket->write("ok\n");
            }
            socket->disconnectFromServer();
        });
    }
}

} // namespace qorvin::shell
