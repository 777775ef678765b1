#include "config/env.h"

#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

// Which file the app reads: the organisation's once it holds a key, else the packaged one.
TEST(ConfigurationFile, TheOrganisationsFileWinsOnceItHoldsAKey) {
    QTemporaryDir dir;
    const QString packaged = dir.filePath(QStringLiteral("packaged.env"));
    test::writeFile(packaged, "BASEURL_GRAPHQL=http://127.0.0.1:4000/graphql\n");
    struct Case {
        const char *name;
        std::optional<QByteArray> organisation; // nothing: no such file
        bool organisationChosen;
    };
    const std::vector<Case> cases{
        {"no organisation file", std::nullopt, false},
        {"empty file", QByteArray(), false},
        {"every line commented out, as packaged",
         "# BASEURL_GRAPHQL=https://fhir.example.org/graphql\n#AZURE_TENANT=example\n", false},
        {"one key set", "# endpoints\nAZURE_TENANT=example\n", true},
        {"a key with an empty value", "BASEURL_GRAPHQL=\n", true},
    };
    for (const Case &c : cases) {
        const QString organisation = dir.filePath(QStringLiteral("qorvin.env"));
        QFile::remove(organisation);
        if (c.organisation)
            test::writeFile(organisation, *c.organisation);
        EXPECT_EQ(Env::chooseConfigurationFile(organisation, packaged),
                  c.organisationChosen ? organisation : packaged)
            << c.name;
    }
    // A build without an organisation file (development) always reads its own.
    EXPECT_EQ(Env::chooseConfigurationFile(QString(), packaged), packaged);
}

TEST(ConfigurationFile, AnOrganisationFileThatCannotBeReadIsChosenSoLoadingSaysWhy) {
    QTemporaryDir dir;
    // A folder in the file's place cannot be read as one, also for root.
    const QString organisation = dir.filePath(QStringLiteral("qorvin.env"));
    ASSERT_TRUE(QDir().mkpath(organisation));
    const QString packaged = dir.filePath(QStringLiteral("packaged.env"));
    test::writeFile(packaged, "BASEURL_GRAPHQL=http://127.0.0.1:4000/graphql\n");
    EXPECT_EQ(Env::chooseConfigurationFile(organisation, packaged), organisation);
    EXPECT_THROW(Env::init(organisation), EnvError);
}

} // namespace
} // namespace qorvin
