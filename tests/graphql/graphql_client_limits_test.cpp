// The GraphQL client against servers that never answer, never stop answering, or send the
// request elsewhere: each ends in a clear error, and the token never leaves its origin.
#include "core/wait_for_task.h"
#include "graphql/graphql_client.h"
#include "graphql/graphql_error.h"
#include "support/faulty_servers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(GraphQlClientLimits, AServerThatMisbehavesEndsTheOperationWithAClearError) {
    test::FaultyServers servers;
    // Only the silent server is meant to meet the time limit; the others get a limit a loaded
    // machine cannot reach first, so their own fault is what ends the operation.
    const struct {
        const char *kind;
        std::chrono::seconds timeout;
        const char *error;
    } cases[] = {
        {"silent", std::chrono::seconds(2), "the server did not answer within 2 s"},
        {"endless", std::chrono::seconds(60), "the server's answer is larger than 256 KB"},
        {"redirect", std::chrono::seconds(60), "redirected the request to another address"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        GraphQlClient client(
            servers.url(QString::fromLatin1(c.kind), QStringLiteral("/graphql")),
            []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("secret"); },
            HttpLogInterceptor(false, [](const QString &, bool) {}));
        client.setLimits({c.timeout, 256 * 1024});
        std::optional<QString> transport;
        try {
            waitForTask(client.run(QStringLiteral("query { Me { reference } }"), {}));
        } catch (const GraphQlOperationError &error) {
            transport = error.transportError();
        }
        ASSERT_TRUE(transport.has_value()) << "the operation must fail";
        EXPECT_TRUE(transport->contains(QString::fromLatin1(c.error))) << transport->toStdString();
    }
    // The redirect's target never saw the request, let alone its Authorization header.
    for (const QJsonValue &seen : servers.seenByOther())
        EXPECT_TRUE(seen.toObject().value(QStringLiteral("authorization")).isNull());
    EXPECT_EQ(servers.seenByOther().size(), 0);
}

} // namespace
} // namespace qorvin
