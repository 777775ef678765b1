#include "loopback_redirect_browser.h"

#include "cli_context.h"

#include <QCoroAbstractSocket>
#include <QCoroTcpServer>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace qorvin::cli {

namespace {

// Only a listener on this machine's loopback may receive the code.
std::optional<QHostAddress> loopbackAddress(const QUrl &redirectUri) {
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

// Reads one request head; gives its target ("/path?query"), or nothing.
QCoro::Task<std::optional<QByteArray>> requestTarget(QTcpSocket &socket) {
    QByteArray head;
    while (!head.contains("\r\n\r\n") && head.size() < 16384) {
        const bool ready = co_await qCoro(socket).waitForReadyRead(10000);
        if (!ready)
            co_return std::nullopt;
        head += socket.readAll();
    }
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    if (requestLine.size() != 3 || requestLine[0] != "GET")
        co_return std::nullopt;
    co_return requestLine[1];
}

void answer(QTcpSocket &socket, const QByteArray &status, const QByteArray &text) {
    socket.write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain; charset=utf-8\r\n" +
                 "Content-Length: " + QByteArray::number(text.size()) +
                 "\r\nConnection: close\r\n\r\n" + text);
    socket.flush();
    socket.waitForBytesWritten(2000);
    socket.disconnectFromHost();
}

} // namespace

QCoro::Task<std::optional<QUrl>> LoopbackRedirectBrowser::browse(QUrl authorizeUrl,
                                                                 QUrl redirectUri) {
    const std::optional<QHostAddress> address = loopbackAddress(redirectUri);
    if (!address) {
        err() << "qorvin: AZURE_REDIRECT_URI must be an http address on this machine's loopback "
                 "with a port for the command line to receive the sign-in"
              << Qt::endl;
        co_return std::nullopt;
    }
    QTcpServer server;
    if (!server.listen(*address, quint16(redirectUri.port()))) {
        err() << "qorvin: cannot listen on " << redirectUri.toString() << ": "
              << server.errorString() << Qt::endl;
        co_return std::nullopt;
    }
    out() << "Open this address in a browser to sign in:" << Qt::endl
          << authorizeUrl.toString(QUrl::FullyEncoded) << Qt::endl;

    const QDeadlineTimer deadline(kTimeoutMs);
    while (!deadline.hasExpired()) {
        QTcpSocket *accepted =
            co_await qCoro(server).waitForNewConnection(int(deadline.remainingTime()));
        if (!accepted)
            break;
        std::unique_ptr<QTcpSocket> socket(accepted);
        const std::optional<QByteArray> target = co_await requestTarget(*socket);
        if (!target)
            continue;
        const QUrl reached = redirectUri.resolved(QUrl::fromEncoded(*target));
        if (reached.path() != redirectUri.path()) {
            answer(*socket, "404 Not Found", "Not the sign-in address.\n");
            continue;
        }
        answer(*socket, "200 OK", "Signed in. You can close this page.\n");
        co_return reached;
    }
    err() << "qorvin: no sign-in arrived in time" << Qt::endl;
    co_return std::nullopt;
}

} // namespace qorvin::cli
