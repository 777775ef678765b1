// The command line's loopback listener for the sign-in redirect: the state is checked first and
// anything else is turned away while the wait goes on; floods of connections and slow clients
// neither crash it nor hold it past its deadline.
#include "auth/loopback_redirect_listener.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

// What a flood from another program looks like: plain sockets, as fast as they go.
void flood(quint16 port, int connections) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const QByteArray forged = get("/callback?code=c&state=forged");
    for (int i = 0; i < connections; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
            // Half of them send a whole wrong request, a quarter half a request, the rest
            // nothing; all go without waiting for an answer.
            if (i % 2 == 1) [[maybe_unused]]
                const auto sent = ::send(fd, forged.data(), forged.size(), 0);
            else if (i % 4 == 0) [[maybe_unused]]
                const auto sent = ::send(fd, "GET /callback?st", 16, 0);
        }
        ::close(fd);
    }
}

TEST_F(LoopbackListener, AThousandRapidConnectionsLeaveItWaitingForTheRedirect) {
    ASSERT_TRUE(listener.listen(QDeadlineTimer(60000)));
    std::atomic<bool> done = false;
    std::thread flooding([this, &done] {
        flood(port, 1000);
        done = true;
    });
    const bool flooded = QTest::qWaitFor([&done] { return done.load(); }, 30000);
    flooding.join();
    ASSERT_TRUE(flooded);
    // Time for the listener to take in what they sent.
    QTest::qWait(500);
    EXPECT_FALSE(listener.hasEnded());

    // Still answering, one after another, every connection served and let go, and still
    // waiting for the one redirect that counts.
    for (int i = 0; i < 2 * LoopbackRedirectListener::kMaxOpenConnections; ++i) {
        const QByteArray refused = exchange(port, get("/callback?code=c&state=forged"));
        ASSERT_TRUE(refused.startsWith("HTTP/1.1 400")) << i << ": " << refused.toStdString();
    }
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
