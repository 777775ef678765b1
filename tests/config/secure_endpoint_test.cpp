#include "config/env.h"
#include "config/secure_endpoint.h"

#include <gtest/gtest.h>

#include <string>

namespace qorvin {
namespace {

TEST(SecureEndpoint, HttpsAnywhereAndPlainHttpOnlyOnLoopback) {
    const std::vector<std::pair<const char *, bool>> cases{
        {"https://fhir.example.org/graphql", true},
        {"HTTPS://fhir.example.org", true},
        {"http://127.0.0.1:4000/graphql", true},
        {"http://127.8.9.10/graphql", true},
        {"http://localhost:4000/graphql", true},
        {"http://LOCALHOST/x", true},
        {"http://[::1]:4000/graphql", true},
        {"http://fhir.example.org/graphql", false},
        {"http://10.0.0.5/graphql", false},
        {"http://[::ffff:10.0.0.5]/graphql", false},
        {"http://127.0.0.1.example.org/graphql", false},
        {"http://localhost.example.org/graphql", false},
        {"ws://127.0.0.1:4000/graphql", false},
        {"file:///etc/passwd", false},
        {"https:///graphql", false},
        {"fhir.example.org/graphql", false},
        {"", false},
    };
    for (const auto &[url, secure] : cases)
        EXPECT_EQ(isSecureEndpoint(QUrl(QString::fromLatin1(url), QUrl::StrictMode)), secure)
            << url;
}

TEST(SecureEndpoint, RefusalNamesTheKeyAndTheValue) {
    try {
        requireSecureEndpoint("BASEURL_GRAPHQL", QStringLiteral("http://fhir.example.org/graphql"));
        FAIL() << "expected an error";
    } catch (const EnvError &error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("BASEURL_GRAPHQL must be an https address"), std::string::npos)
            << message;
        EXPECT_NE(message.find("http://fhir.example.org/graphql"), std::string::npos) << message;
    }
    EXPECT_NO_THROW(requireSecureEndpoint("BASEURL_GRAPHQL", QStringLiteral("https://a.example")));
}

TEST(SecureEndpoint, TheGraphQlEndpointIsCheckedAfterPercentDecoding) {
    Env::initFromText(QStringLiteral("BASEURL_GRAPHQL=http%3A%2F%2Ffhir.example.org%2Fgraphql"));
    EXPECT_THROW(Env::baseUrlGraphQl(), EnvError);
    Env::initFromText(QStringLiteral("BASEURL_GRAPHQL=http%3A%2F%2F127.0.0.1%3A4000%2Fgraphql"));
    EXPECT_EQ(Env::baseUrlGraphQl(), QStringLiteral("http://127.0.0.1:4000/graphql"));
}

} // namespace
} // namespace qorvin
