// The command line's loopback listener for the sign-in redirect: the state is checked first and
// anything else is turned away while the wait goes on; floods of connections and slow clients
// neither crash it nor hold it past its deadline.
#include "auth/loopback_redirect_listener.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qorvin {
namespace {

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Sends one raw request and gives the whole answer (empty when the listener said nothing).
QByteArray exchange(quint16 port, const QByteArray &request) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    QByteArray answer;
    bool closed = false;
    QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { closed = true; });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, [&] { closed = true; });
    QDeadlineTimer deadline(10000);
    while (!closed && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return answer + socket.readAll();
}

QByteArray get(const QByteArray &target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

class LoopbackListener : public ::testing::Test {
protected:
    quint16 port = freePort();
    QUrl redirect{QStringLiteral("http://127.0.0.1:%1/callback").arg(port)};
    LoopbackRedirectListener listener{redirect, QStringLiteral("the-state")};
    QSignalSpy ended{&listener, &LoopbackRedirectListener::ended};
};

TEST_F(LoopbackListener, OnlyTheSignInsOwnStateEndsTheWait) {
    ASSERT_TRUE(listener.listen(QDeadlineTimer(60000))) << listener.errorString().toStdString();
    const struct {
        const char *name;
        QByteArray request;
        QByteArray status;
    } turnedAway[] = {
        {"wrong state", get("/callback?code=c&state=forged"), "400"},
        {"no state", get("/callback?code=c"), "400"},
        {"wrong state with an error", get("/callback?error=access_denied&state=x"), "400"},
        {"another path", get("/elsewhere?code=c&state=the-state"), "404"},
        {"not a GET", "POST /callback?code=c&state=the-state HTTP/1.1\r\n\r\n", "400"},
        {"garbage", "\x01\x02\r\n\r\n", "400"},
    };
    for (const auto &c : turnedAway) {
        SCOPED_TRACE(c.name);
        const QByteArray answer = exchange(port, c.request);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 " + c.status)) << answer.toStdString();
        EXPECT_FALSE(answer.contains("Signed in")) << answer.toStdString();
        EXPECT_FALSE(listener.hasEnded());
    }
    const QByteArray answer = exchange(port, get("/callback?code=c&state=the-state"));
    EXPECT_TRUE(answer.contains("Signed in. You can close this page.")) << answer.toStdString();
    ASSERT_TRUE(listener.hasEnded());
    ASSERT_TRUE(listener.redirected().has_value());
    EXPECT_EQ(listener.redirected()->query(), QStringLiteral("code=c&state=the-state"));
}

TEST_F(LoopbackListener, AThousandRapidConnectionsLeaveItWaitingForTheRedirect) {
    ASSERT_TRUE(listener.listen(QDeadlineTimer(60000)));
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < 1000; ++i) {
        auto client = std::make_unique<QTcpSocket>();
        client->connectToHost(QHostAddress::LocalHost, port);
        // Some say half a request, some a whole wrong one, most nothing; then they go.
        QTcpSocket *raw = client.get();
        QObject::connect(raw, &QTcpSocket::connected, raw, [raw, i] {
            if (i % 3 == 0)
                raw->write("GET /callback?state=");
            else if (i % 3 == 1)
                raw->write(get("/callback?code=c&state=forged"));
            raw->abort();
        });
        clients.push_back(std::move(client));
        if (i % 50 == 0)
            QCoreApplication::processEvents();
    }
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    clients.clear();
    EXPECT_FALSE(listener.hasEnded());
    const QByteArray answer = exchange(port, get("/callback?code=c&state=the-state"));
    EXPECT_TRUE(answer.contains("Signed in.")) << answer.toStdString();
    EXPECT_TRUE(listener.hasEnded());
}

TEST_F(LoopbackListener, ASlowClientDoesNotHoldItPastItsDeadline) {
    ASSERT_TRUE(listener.listen(QDeadlineTimer(1000)));
    QTcpSocket slow;
    slow.connectToHost(QHostAddress::LocalHost, port);
    // A byte now and then, never a whole request.
    QTimer drip;
    QObject::connect(&drip, &QTimer::timeout, &slow, [&slow] { slow.write("G"); });
    drip.start(200);
    // Well under the time a single client is given for its request.
    EXPECT_TRUE(ended.wait(LoopbackRedirectListener::kRequestHeadMs / 2));
    EXPECT_FALSE(listener.redirected().has_value());
}

} // namespace
} // namespace qorvin
