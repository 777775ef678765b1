// The update check against a stand-in appcast feed on 127.0.0.1: it only tells and links.
#include "appcast.h"
#include "core/wait_for_task.h"
#include "shell_texts.h"
#include "update_controller.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace qorvin::shell {
namespace {

// Answers every request with one fixed HTTP response.
class StandInFeed : public QObject {
public:
    explicit StandInFeed(QByteArray response)
        : response_(std::move(response)) {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                // Answered once the request has started to arrive; later parts are ignored.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    if (socket->property("answered").toBool())
                        return;
                    requestLines << request.left(request.indexOf('\r'));
                    socket->setProperty("answered", true);
                    socket->write(response_);
                    socket->disconnectFromHost();
                });
            }
        });
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/appcast.xml").arg(server_.serverPort()));
    }
    QByteArrayList requestLines;

private:
    QTcpServer server_;
    QByteArray response_;
};

QByteArray ok(const QByteArray &body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: application/rss+xml\r\n\r\n" + body;
}

QByteArray feedWith(const QByteArray &items) {
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" "
           "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
           "<title>Qorvin Researcher</title>" +
           items + "</channel></rss>";
}

const QByteArray kTwoReleases = feedWith(
    "<item><title>1.2.0</title><sparkle:version>120</sparkle:version>"
    "<sparkle:shortVersionString>1.2.0</sparkle:shortVersionString>"
    "<sparkle:releaseNotesLink>https://example.org/notes/1.2.0.html</sparkle:releaseNotesLink>"
    "<enclosure url=\"https://example.org/qorvin-1.2.0.tar.gz\" length=\"1\" "
    "type=\"application/octet-stream\"/>"
    "</item>"
    "<item><title>1.1.0</title><enclosure url=\"https://example.org/q-1.1.0.tar.gz\" "
    "sparkle:version=\"1.1.0\"/></item>");

TEST(UpdateCheck, TheFeedDecidesWhatIsOffered) {
    using Outcome = UpdateCheckResult::Outcome;
    struct Case {
        const char *name;
        QByteArray response;
        QString current;
        Outcome outcome;
        QString version;
        QString link;
    };
    const std::vector<Case> cases{
        {"newer release", ok(kTwoReleases), QStringLiteral("1.0.0"), Outcome::newer,
         QStringLiteral("1.2.0"), QStringLiteral("https://example.org/notes/1.2.0.html")},
        {"between releases", ok(kTwoReleases), QStringLiteral("1.1.5"), Outcome::newer,
         QStringLiteral("1.2.0"), QStringLiteral("https://example.org/notes/1.2.0.html")},
        {"up to date",
         ok(kTwoReleases),
         QStringLiteral("1.2.0"),
         Outcome::upToDate,
         QStringLiteral("1.2.0"),
         {}},
        {"running a newer build",
         ok(kTwoReleases),
         QStringLiteral("2.0.0"),
         Outcome::upToDate,
         QStringLiteral("2.0.0"),
         {}},
        {"release notes on a non-web link are dropped",
         ok(feedWith(
             "<item><sparkle:version>9.0</sparkle:version>"
             "<sparkle:releaseNotesLink>file:///etc/passwd</sparkle:releaseNotesLink></item>")),
         QStringLiteral("1.0.0"),
         Outcome::newer,
         QStringLiteral("9.0"),
         {}},
        {"malformed feed",
         ok("<rss><channel><item>"),
         QStringLiteral("1.0.0"),
         Outcome::failed,
         {},
         {}},
        {"not a feed",
         ok("<html><body>hello</body></html>"),
         QStringLiteral("1.0.0"),
         Outcome::failed,
         {},
         {}},
        {"server error",
         "HTTP/1.0 500 Internal Server Error\r\n\r\n",
         QStringLiteral("1.0.0"),
         Outcome::failed,
         {},
         {}},
    };
    for (const Case &c : cases) {
        StandInFeed feed(c.response);
        UpdateController updates(feed.url(), c.current, [](const UpdateCheckResult &) {});
        const UpdateCheckResult result = waitForTask(updates.check());
        EXPECT_EQ(result.outcome, c.outcome) << c.name << ": " << result.reason.toStdString();
        EXPECT_EQ(result.version, c.version) << c.name;
        EXPECT_EQ(result.releaseNotesLink.toString(), c.link) << c.name;
        // The feed alone is fetched: never a download.
        EXPECT_FALSE(feed.requestLines.isEmpty()) << c.name;
        for (const QByteArray &line : feed.requestLines)
            EXPECT_EQ(line, QByteArray("GET /appcast.xml HTTP/1.1")) << c.name;
    }
}

TEST(UpdateCheck, TheMenuActionAlwaysTellsButTheBackgroundCheckOnlyOffersANewerVersion) {
    struct Case {
        const char *name;
        QByteArray response;
        bool userInitiated;
        bool shown;
    };
    const std::vector<Case> cases{
        {"menu, newer", ok(kTwoReleases), true, true},
        {"menu, failure", ok("garbage"), true, true},
        {"background, newer", ok(kTwoReleases), false, true},
        {"background, failure", ok("garbage"), false, false},
        {"background, up to date", ok(feedWith("")), false, false},
    };
    for (const Case &c : cases) {
        StandInFeed feed(c.response);
        std::vector<UpdateCheckResult> shown;
        UpdateController updates(
            feed.url(), QStringLiteral("1.0.0"),
            [&shown](const UpdateCheckResult &result) { shown.push_back(result); });
        bool done = false;
        QObject::connect(&updates, &UpdateController::checked, [&done] { done = true; });
        if (c.userInitiated)
            updates.checkForUpdates();
        else
            updates.checkInBackground();
        ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 10000)) << c.name;
        EXPECT_EQ(!shown.empty(), c.shown) << c.name;
    }
}

TEST(UpdateCheck, NoNetworkIsAClearMessage) {
    // A port that was free a moment ago: nobody answers there.
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    UpdateController updates(QUrl(QStringLiteral("http://127.0.0.1:%1/appcast.xml").arg(port)),
                             QStringLiteral("1.0.0"), [](const UpdateCheckResult &) {});
    const UpdateCheckResult result = waitForTask(updates.check());
    EXPECT_EQ(result.outcome, UpdateCheckResult::Outcome::failed);
    EXPECT_TRUE(result.text(QStringLiteral("1.0.0"))
                    .startsWith(QStringLiteral("The update check failed: ")))
        << result.text(QStringLiteral("1.0.0")).toStdString();
}

TEST(UpdateCheck, WithoutAFeedUpdatesComeFromThePackageManager) {
    std::vector<UpdateCheckResult> shown;
    UpdateController updates(
        QUrl(), QStringLiteral("1.0.0"),
        [&shown](const UpdateCheckResult &result) { shown.push_back(result); });
    updates.checkForUpdates();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().text(QStringLiteral("1.0.0")),
              QStringLiteral(
                  "Updates for Qorvin Researcher come through your system's package manager."));
    // A build without a feed never looks for one in the background.
    EXPECT_TRUE(UpdateController::builtInFeed().isEmpty());
}

TEST(Appcast, VersionsAreReadFromElementsOrTheEnclosure) {
    const Appcast appcast = parseAppcast(kTwoReleases);
    ASSERT_TRUE(appcast.error.isEmpty());
    ASSERT_EQ(appcast.items.size(), 2u);
    EXPECT_EQ(appcast.items[0].displayVersion, QStringLiteral("1.2.0"));
    EXPECT_EQ(appcast.items[1].displayVersion, QStringLiteral("1.1.0"));
    // An item without a readable version is skipped, the rest is kept.
    const Appcast partial =
        parseAppcast(feedWith("<item><sparkle:version>soon</sparkle:version></"
                              "item><item><sparkle:version>3.1</sparkle:version></item>"));
    ASSERT_EQ(partial.items.size(), 1u);
    EXPECT_EQ(partial.items[0].displayVersion, QStringLiteral("3.1"));
}

} // namespace
} // namespace qorvin::shell
