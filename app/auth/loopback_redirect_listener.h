#pragma once

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <optional>

class QTcpServer;
class QTcpSocket;

namespace qorvin {

// Waits on this machine's loopback for the identity provider's redirect back to the redirect
// address. Only a request for that address that carries the sign-in's own `state` ends the
// wait; anything else is answered with an error page and the wait goes on. Every connection is
// served on its own, with bounded reading, so neither a flood of connections nor a slow client
// holds the listener past its deadline.
class LoopbackRedirectListener : public QObject {
    Q_OBJECT
public:
    // Longest a single client may take to send its request head.
    static constexpr int kRequestHeadMs = 10000;
    static constexpr qsizetype kMaxHeadBytes = 16 * 1024;
    // Connections served at once; more are closed at once.
    static constexpr int kMaxOpenConnections = 64;

    LoopbackRedirectListener(QUrl redirectUri, QString expectedState, QObject *parent = nullptr);
    ~LoopbackRedirectListener() override;

    // The address to listen on for a redirect URI: an http address on a loopback host with a
    // port; nothing for any other.
    static std::optional<QHostAddress> loopbackAddress(const QUrl &redirectUri);

    // Starts listening; ends by `deadline` at the latest. False with errorString() when the
    // address cannot be used.
    bool listen(QDeadlineTimer deadline);
    QString errorString() const { return error_; }

    // The redirect that arrived, once ended(); nothing when the deadline came first.
    const std::optional<QUrl> &redirected() const { return redirected_; }
    bool hasEnded() const { return ended_; }

Q_SIGNALS:
    void ended();

private:
    void acceptConnections();
    void readRequest(QTcpSocket *socket);
    // Answers one request head; the awaited redirect ends the wait.
    void handleRequest(QTcpSocket *socket, const QByteArray &head);
    void finish(std::optional<QUrl> redirected);

    QUrl redirectUri_;
    QString expectedState_;
    QTcpServer *server_;
    QTimer deadline_;
    QString error_;
    std::optional<QUrl> redirected_;
    bool ended_ = false;
    int open_ = 0;
};

} // namespace qorvin
