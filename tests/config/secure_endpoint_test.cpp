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

// Every address the configuration names is held to the same rule, and the refusal names the key.
TEST(SecureEndpoint, EveryConfiguredAddressIsCheckedNamingItsKey) {
    const struct {
        const char *line;
        const char *refusedKey; // nullptr: accepted
    } cases[] = {
        {"WEBSITE_BASE_URL=http://qorvin.example.org", "WEBSITE_BASE_URL"},
        {"WEBSITE_BASE_URL=https://qorvin.example.org", nullptr},
        {"WEBSITE_BASE_URL=http://127.0.0.1:4100", nullptr},
        {"FIRMWARE_RELEASES_URL=ftp://qorvin.example.org/firmware", "FIRMWARE_RELEASES_URL"},
        {"FIRMWARE_RELEASES_URL=https://qorvin.example.org/firmware", nullptr},
        {"AZURE_AUTHORITY=http://login.example.org/t.onmicrosoft.com/B2C_1_x", "AZURE_AUTHORITY"},
        {"AZURE_AUTHORITY=https://login.example.org/t.onmicrosoft.com/B2C_1_x", nullptr},
        {"BASEURL_GRAPHQL=http://fhir.example.org/graphql", "BASEURL_GRAPHQL"},
        {"AZURE_TENANT=only-a-name", nullptr},
    };
    for (const auto &c : cases) {
        Env::initFromText(QString::fromLatin1(c.line));
        try {
            Env::requireSecureEndpoints();
            EXPECT_EQ(c.refusedKey, nullptr) << c.line << " was accepted";
        } catch (const EnvError &error) {
            ASSERT_NE(c.refusedKey, nullptr) << c.line << ": " << error.what();
            EXPECT_NE(
                std::string(error.what()).find(std::string(c.refusedKey) + " must be an https"),
                std::string::npos)
                << error.what();
        }
    }
    Env::initFromText(QStringLiteral("WEBSITE_BASE_URL=http://qorvin.example.org"));
    EXPECT_THROW(Env::websiteBaseUrl(), EnvError);
    Env::initFromText(QStringLiteral("FIRMWARE_RELEASES_URL=http://qorvin.example.org/fw"));
    EXPECT_THROW(Env::firmwareReleasesUrl(), EnvError);
}

TEST(SecureEndpoint, TheConfiguredAuthorityIsUsedWithoutItsTrailingSlash) {
    Env::initFromText(QStringLiteral("AZURE_TENANT=t"));
    EXPECT_EQ(Env::azureAuthority(), std::nullopt);
    Env::initFromText(
        QStringLiteral("AZURE_AUTHORITY=https://login.example.org/t.onmicrosoft.com/B2C_1_x/\n"));
    EXPECT_EQ(Env::azureAuthority(),
              QStringLiteral("https://login.example.org/t.onmicrosoft.com/B2C_1_x"));
}

} // namespace
} // namespace qorvin
