#include "config/env.h"

#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

struct ParseCase {
    const char *name;
    const char *text;
    const char *key;
    std::optional<QString> expected;
};

TEST(Env, ParsesEachRuleOfTheFileFormat) {
    const std::vector<ParseCase> cases{
        {"plain", "A=1", "A", QStringLiteral("1")},
        {"trimmed line, key and value", "   A  =  value  ", "A", QStringLiteral("value")},
        {"comment line", "# A=1", "A", std::nullopt},
        {"trailing comment", "A=value # note", "A", QStringLiteral("value")},
        {"hash inside double quotes", "A=\"a#b\"", "A", QStringLiteral("a#b")},
        {"hash followed by a quote is no comment", "A=x#y'z'", "A", QStringLiteral("x")},
        {"export prefix", "export A=1", "A", QStringLiteral("1")},
        {"export needs a blank", "exportA=1", "exportA", QStringLiteral("1")},
        {"no equals sign", "JUSTTEXT", "JUSTTEXT", std::nullopt},
        {"empty key", "=value", "", std::nullopt},
        {"value keeps later equals signs", "A=b=c", "A", QStringLiteral("b=c")},
        {"empty value", "A=", "A", QStringLiteral("")},
        {"single quotes", "A='x y'", "A", QStringLiteral("x y")},
        {"escaped single quote", "A='it\\'s'", "A", QStringLiteral("it's")},
        {"double quotes with escapes", "A=\"say \\\"hi\\\"\\nbye\"", "A",
         QStringLiteral("say \"hi\"\nbye")},
        {"unquoted backslash-n stays", "A=a\\nb", "A", QStringLiteral("a\\nb")},
        {"mismatched quotes are kept", "A='x\"", "A", QStringLiteral("'x\"")},
        {"expansion from an earlier line", "ROOT=/srv\nA=$ROOT/x", "A", QStringLiteral("/srv/x")},
        {"braced expansion", "ROOT=/srv\nA=${ROOT}x", "A", QStringLiteral("/srvx")},
        {"expansion inside double quotes", "ROOT=/srv\nA=\"$ROOT y\"", "A",
         QStringLiteral("/srv y")},
        {"no expansion in single quotes", "ROOT=/srv\nA='$ROOT/x'", "A", QStringLiteral("$ROOT/x")},
        {"unknown key expands to nothing", "A=a$NOPE/b", "A", QStringLiteral("a/b")},
        {"later line does not expand back", "A=$B\nB=2", "A", QStringLiteral("")},
        {"escaped dollar", "ROOT=/srv\nA=\\$ROOT", "A", QStringLiteral("$ROOT")},
        {"first occurrence wins", "A=1\nA=2", "A", QStringLiteral("1")},
        {"CRLF line ends", "A=1\r\nB=2\r\n", "B", QStringLiteral("2")},
    };
    for (const ParseCase &c : cases) {
        const auto values = Env::parse(QString::fromUtf8(c.text));
        const QString key = QString::fromUtf8(c.key);
        if (c.expected) {
            EXPECT_TRUE(values.contains(key)) << c.name;
            EXPECT_EQ(values.value(key), *c.expected) << c.name;
        } else {
            EXPECT_FALSE(values.contains(key)) << c.name;
        }
    }
}

TEST(Env, AccessorsUseTheirFallbacks) {
    Env::initFromText(
        QStringLiteral("BASEURL_GRAPHQL=https%3A%2F%2Ffhir.example%2Fgraphql%3Fa%3D1\n"
                       "AZURE_TENANT=tenant\n"));
    EXPECT_EQ(Env::baseUrlGraphQl(), QStringLiteral("https://fhir.example/graphql?a=1"));
    EXPECT_EQ(Env::azureTenant(), QStringLiteral("tenant"));
    EXPECT_EQ(Env::azureClientId(), QString());
    EXPECT_FALSE(Env::exposeLogs());

    for (const char *value : {"ON", "true", "1", "on "}) {
        Env::initFromText(QStringLiteral("EXPOSE_LOGS=\"%1\"").arg(QString::fromLatin1(value)));
        EXPECT_FALSE(Env::exposeLogs()) << value;
    }
    Env::initFromText(QStringLiteral("EXPOSE_LOGS=on"));
    EXPECT_TRUE(Env::exposeLogs());
}

TEST(Env, MissingEndpointNamesTheKey) {
    Env::initFromText(QStringLiteral("AZURE_TENANT=tenant"));
    try {
        Env::baseUrlGraphQl();
        FAIL() << "expected an error";
    } catch (const EnvError &error) {
        EXPECT_NE(std::string(error.what()).find("BASEURL_GRAPHQL"), std::string::npos);
    }
}

TEST(Env, TheKeysTheAppNeedsAreNamedWhenMissing) {
    const QString complete = QStringLiteral("BASEURL_GRAPHQL=https://fhir.example/graphql\n"
                                            "AZURE_TENANT=t\nAZURE_B2C_POLICY=B2C_1_x\n"
                                            "AZURE_CLIENT_ID=c\nAZURE_SCOPE=openid\n"
                                            "AZURE_REDIRECT_URI=http://127.0.0.1:8765/cb\n"
                                            "AZURE_TOKEN_IDENTIFIER=q\n");
    const struct {
        const char *name;
        QString text;
        QStringList missing;
    } cases[] = {
        {"complete", complete, {}},
        {"no tenant",
         QString(complete).remove(QStringLiteral("AZURE_TENANT=t\n")),
         {QStringLiteral("AZURE_TENANT")}},
        {"an authority instead of tenant and policy",
         QString(complete).remove(QStringLiteral("AZURE_TENANT=t\nAZURE_B2C_POLICY=B2C_1_x\n")) +
             QStringLiteral("AZURE_AUTHORITY=https://login.example.org/t/B2C_1_x\n"),
         {}},
        {"only an endpoint",
         QStringLiteral("BASEURL_GRAPHQL=https://fhir.example/graphql\nAZURE_SCOPE= \n"),
         {QStringLiteral("AZURE_TENANT"), QStringLiteral("AZURE_B2C_POLICY"),
          QStringLiteral("AZURE_CLIENT_ID"), QStringLiteral("AZURE_SCOPE"),
          QStringLiteral("AZURE_REDIRECT_URI"), QStringLiteral("AZURE_TOKEN_IDENTIFIER")}},
    };
    for (const auto &c : cases) {
        Env::initFromText(c.text);
        EXPECT_EQ(Env::missingKeys(), c.missing) << c.name;
    }
}

} // namespace
} // namespace qorvin
