// The identity-provider client's token requests against misbehaving stand-ins: bounded, never
// following a redirect elsewhere, one refresh for everyone who needs one, and nothing stored
// once the user has signed out.
#include "auth/authorization_browser.h"
#include "auth/azure_b2c_client.h"
#include "core/wait_for_task.h"
#include "support/faulty_servers.h"
#include "support/secret_service_stand_in.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

const QString kTokenKey = QStringLiteral("qorvin-test-tokens");

// The provider's page as a user would complete it: straight back to the redirect address with
// a code and the sign-in's own state.
class ReturningBrowser : public AuthorizationBrowser {
public:
    QCoro::Task<std::optional<QUrl>> browse(QUrl authorizeUrl, QUrl redirectUri) override {
        QUrl back = redirectUri;
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("code"), QStringLiteral("the-code"));
        query.addQueryItem(QStringLiteral("state"),
                           QUrlQuery(authorizeUrl).queryItemValue(QStringLiteral("state")));
        back.setQuery(query);
        co_return back;
    }
};

// A page that ends somewhere other than the redirect address, with the sign-in's own state and
// a code, as a compromised or confused page might.
class StrayBrowser : public AuthorizationBrowser {
public:
    explicit StrayBrowser(QString to)
        : to_(std::move(to)) {}
    QCoro::Task<std::optional<QUrl>> browse(QUrl authorizeUrl, QUrl) override {
        QUrl back(to_);
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("code"), QStringLiteral("the-code"));
        query.addQueryItem(QStringLiteral("state"),
                           QUrlQuery(authorizeUrl).queryItemValue(QStringLiteral("state")));
        back.setQuery(query);
        co_return back;
    }

private:
    QString to_;
};

OAuthClientConfig config() {
    return OAuthClientConfig{.clientId = QStringLiteral("qorvin-test-client"),
                             .redirectUri = QStringLiteral("http://127.0.0.1:1/redirect"),
                             .scope = QStringLiteral("openid offline_access"),
                             .tokenIdentifier = kTokenKey};
}

// Tokens of an earlier run whose access token has expired.
QByteArray expiredTokens() {
    return QJsonDocument(
               QJsonObject{{QStringLiteral("access_token"), QStringLiteral("old-access")},
                           {QStringLiteral("refresh_token"), QStringLiteral("old-refresh")},
                           {QStringLiteral("expires_at"),
                            double(QDateTime::currentMSecsSinceEpoch() - 60'000)}})
        .toJson(QJsonDocument::Compact);
}

void waitUntil(const std::function<bool()> &condition) {
    QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class AzureB2cClientTest : public ::testing::Test {
protected:
    test::FaultyServers servers;
    std::shared_ptr<test::SecretServiceStandIn> store =
        std::make_shared<test::SecretServiceStandIn>();
};

TEST_F(AzureB2cClientTest, TokenRequestsToAMisbehavingProviderEndWithAClearFailure) {
    // The endless answer is given time enough to pass the size limit on a loaded machine.
    const struct {
        const char *kind;
        std::chrono::seconds timeout;
        const char *failure;
    } cases[] = {
        {"silent", std::chrono::seconds(2), "did not answer within 2 s"},
        {"endless", std::chrono::seconds(30), "answer is larger than 64 KB"},
        {"redirect", std::chrono::seconds(2), "redirected the request to another address"},
    };
    ReturningBrowser browser;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        AzureB2cClient client(config(), servers.url(QString::fromLatin1(c.kind)).toString(), store);
        client.setBrowser(&browser);
        client.setLimits({c.timeout, 64 * 1024});
        const LoginResult result = waitForTask(client.login());
        const auto *failure = std::get_if<LoginFailure>(&result);
        ASSERT_NE(failure, nullptr);
        EXPECT_TRUE(failure->description.contains(QString::fromLatin1(c.failure)))
            << failure->description.toStdString();
        EXPECT_EQ(client.lastLoginFailure(), failure->description);
    }
    EXPECT_EQ(servers.seenByOther().size(), 0) << "the code never goes to another origin";
    EXPECT_FALSE(store->entries.contains(kTokenKey));
}

// The code is taken only from an answer at the registered redirect address: scheme, host,
// port and path.
TEST_F(AzureB2cClientTest, ACodeFromAnyOtherAddressIsRefused) {
    for (const char *stray : {"https://127.0.0.1:1/redirect", "http://127.0.0.2:1/redirect",
                              "http://127.0.0.1:2/redirect", "http://127.0.0.1:1/elsewhere",
                              "http://127.0.0.1/redirect"}) {
        SCOPED_TRACE(stray);
        StrayBrowser browser{QString::fromLatin1(stray)};
        AzureB2cClient client(config(), servers.url(QStringLiteral("held")).toString(), store);
        client.setBrowser(&browser);
        const LoginResult result = waitForTask(client.login());
        const auto *failure = std::get_if<LoginFailure>(&result);
        ASSERT_NE(failure, nullptr);
        EXPECT_TRUE(failure->description.contains(QStringLiteral("AZURE_REDIRECT_URI")))
            << failure->description.toStdString();
    }
    EXPECT_EQ(servers.heldCount(), 0) << "no code went to the token endpoint";
}

TEST_F(AzureB2cClientTest, CallersNeedingARefreshAtOnceShareOneRefresh) {
    store->entries.insert(kTokenKey, expiredTokens());
    AzureB2cClient client(config(), servers.url(QStringLiteral("held")).toString(), store);
    std::optional<QString> first;
    std::optional<QString> second;
    int ended = 0;
    auto take = [&ended](AzureB2cClient &c, std::optional<QString> &into) -> QCoro::Task<> {
        const std::optional<QString> token = co_await c.getAccessToken();
        into = token;
        ++ended;
    };
    auto one = take(client, first);
    auto two = take(client, second);
    waitUntil([&] { return servers.heldCount() >= 1; });
    // Time for a second refresh to arrive, were one sent.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    servers.release();
    waitUntil([&] { return ended == 2; });
    ASSERT_EQ(ended, 2);
    EXPECT_EQ(servers.heldCount(), 1);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first, second);
    EXPECT_NE(*first, QStringLiteral("old-access"));
}

TEST_F(AzureB2cClientTest, ARefreshThatEndsAfterASignOutStoresNothing) {
    store->entries.insert(kTokenKey, expiredTokens());
    AzureB2cClient client(config(), servers.url(QStringLiteral("held")).toString(), store);
    std::optional<QString> token = QStringLiteral("not yet");
    bool ended = false;
    // Named: the coroutine refers to the lambda's captures until it ends.
    auto refresh = [&]() -> QCoro::Task<> {
        const std::optional<QString> given = co_await client.getAccessToken();
        token = given;
        ended = true;
    };
    auto refreshing = refresh();
    waitUntil([&] { return servers.heldCount() >= 1; });
    waitForTask(client.logout());
    servers.release();
    waitUntil([&] { return ended; });
    ASSERT_TRUE(ended);
    EXPECT_EQ(token, std::nullopt);
    EXPECT_FALSE(store->entries.contains(kTokenKey)) << "the sign-out must stay";
    EXPECT_EQ(waitForTask(client.getAccessToken()), std::nullopt);
}

} // namespace
} // namespace qorvin
