#include "auth/loopback_redirect_listener.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

namespace qorvin {

namespace {

const char *const kHeadProperty = "qorvinRequestHead";

void answer(QTcpSocket *socket, const QByteArray &status, const QByteArray &text) {
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain; charset=utf-8\r\n" +
                  "Content-Length: " + QByteArray::number(text.size()) +
                  "\r\nConnection: close\r\n\r\n" + text);
    // Closes once the answer is out; the socket goes with its disconnection.
    socket->disconnectFromHost();
}

// The request line's target ("/path?query") of a GET, or nothing.
std::optional<QByteArray> getTarget(const QByteArray &head) {
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    if (requestLine.size() != 3 || requestLine[0] != "GET")
        return std::nullopt;
    return requestLine[1];
}

} // namespace

LoopbackRedirectListener::LoopbackRedirectListener(QUrl redirectUri, QString expectedState,
                                                   QObject *parent)
    : QObject(parent)
    , redirectUri_(std::move(redirectUri))
    , expectedState_(std::move(expectedState))
    , server_(new QTcpServer(this)) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { finish(std::nullopt); });
    connect(server_, &QTcpServer::newConnection, this, [this] { acceptConnections(); });
}

LoopbackRedirectListener::~LoopbackRedirectListener() = default;

std::optional<QHostAddress> LoopbackRedirectListener::loopbackAddress(const QUrl &redirectUri) {
    if (redirectUri.scheme() != QStringLiteral("http") || redirectUri.port() <= 0)
        return std::nullopt;
    const QString host = redirectUri.host();
    if (host == QStringLiteral("localhost"))
        return QHostAddress(QHostAddress::LocalHost);
    const QHostAddress address(host);
    if (address.isNull() || !address.isLoopback())
        return std::nullopt;
    return address;
}

bool LoopbackRedirectListener::listen(QDeadlineTimer deadline) {
    const std::optional<QHostAddress> address = loopbackAddress(redirectUri_);
    if (!address) {
        error_ = QStringLiteral("not an http address on this machine's loopback with a port");
        return false;
    }
    // Room for a burst of connections while the event loop is busy, so the browser's own
    // request is not left waiting for the kernel to try again.
    server_->setListenBacklogSize(1024);
    if (!server_->listen(*address, quint16(redirectUri_.port()))) {
        error_ = server_->errorString();
        return false;
    }
    deadline_.start(int(qMax<qint64>(0, deadline.remainingTime())));
    return true;
}

void LoopbackRedirectListener::acceptConnections() {
    while (QTcpSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (ended_ || open_ >= kMaxOpenConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++open_;
        connect(socket, &QObject::destroyed, this, [this] { --open_; });
        // A client that does not finish its request in time is dropped. The listener's own
        // deadline ends every connection with it: they are the server's children.
        auto *slow = new QTimer(socket);
        slow->setSingleShot(true);
        connect(slow, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        slow->start(kRequestHeadMs);
        // In the socket's own context, so ending the reading leaves the count above alone.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { readRequest(socket); });
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void LoopbackRedirectListener::readRequest(QTcpSocket *socket) {
    if (ended_)
        return;
    QByteArray head = socket->property(kHeadProperty).toByteArray();
    head += socket->read(kMaxHeadBytes + 1 - head.size());
    if (head.size() > kMaxHeadBytes) {
        QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        answer(socket, "431 Request Header Fields Too Large", "The request is too large.\n");
        return;
    }
    if (!head.contains("\r\n\r\n")) {
        socket->setProperty(kHeadProperty, head);
        return;
    }
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    socket->setProperty(kHeadProperty, QVariant());
    handleRequest(socket, head);
}

void LoopbackRedirectListener::handleRequest(QTcpSocket *socket, const QByteArray &head) {
    const std::optional<QByteArray> target = getTarget(head);
    if (!target) {
        answer(socket, "400 Bad Request", "Not a sign-in redirect.\n");
        return;
    }
    const QUrl reached = redirectUri_.resolved(QUrl::fromEncoded(*target));
    if (reached.path() != redirectUri_.path()) {
        answer(socket, "404 Not Found", "Not the sign-in address.\n");
        return;
    }
    const QUrlQuery query(reached);
    // The state first: an answer that does not carry this sign-in's own state was not started
    // by it, whatever else it says.
    if (!query.hasQueryItem(QStringLiteral("state")) ||
        query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != expectedState_) {
        answer(socket, "400 Bad Request",
               "This answer does not belong to the sign-in under way. Start the sign-in again "
               "from the address qorvin printed.\n");
        return;
    }
    if (query.hasQueryItem(QStringLiteral("error")))
        answer(socket, "200 OK", "The sign-in did not complete. You can close this page.\n");
    else
        answer(socket, "200 OK", "Signed in. You can close this page.\n");
    socket->flush();
    finish(reached);
}

void LoopbackRedirectListener::finish(std::optional<QUrl> redirected) {
    if (ended_)
        return;
    ended_ = true;
    deadline_.stop();
    redirected_ = std::move(redirected);
    server_->close();
    Q_EMIT ended();
}

} // namespace qorvin
