#include "config/env.h"

#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

// A file that is absent or sets no key is no configuration at all: nothing may be contacted.
// Nothing falls back to another file.
TEST(ConfigurationFile, OnlyAFileThatSetsAKeyConfiguresTheApp) {
    QTemporaryDir dir;
    struct Case {
        const char *name;
        std::optional<QByteArray> content; // nothing: no such file
        bool configured;
    };
    const std::vector<Case> cases{
        {"no file", std::nullopt, false},
        {"empty file", QByteArray(" \n\n"), false},
        {"every line commented out, as packaged",
         "# BASEURL_GRAPHQL=https://fhir.example.org/graphql\n#AZURE_TENANT=example\n", false},
        {"one key set", "# endpoints\nAZURE_TENANT=example\n", true},
        {"a key with an empty value", "BASEURL_GRAPHQL=\n", true},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("qorvin.env"));
        QFile::remove(path);
        if (c.content)
            test::writeFile(path, *c.content);
        ASSERT_NO_THROW(Env::init(path)) << c.name;
        EXPECT_EQ(Env::isConfigured(), c.configured) << c.name;
        EXPECT_EQ(Env::path(), path) << c.name;
    }
}

TEST(ConfigurationFile, AFileThatCannotBeReadFailsNamingIt) {
    QTemporaryDir dir;
    // A folder in the file's place cannot be read as one, also for root.
    const QString organisation = dir.filePath(QStringLiteral("qorvin.env"));
    ASSERT_TRUE(QDir().mkpath(organisation));
    try {
        Env::init(organisation);
        FAIL() << "an unreadable file was taken as no configuration";
    } catch (const EnvError &error) {
        EXPECT_NE(std::string(error.what()).find(organisation.toStdString()), std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace qorvin
