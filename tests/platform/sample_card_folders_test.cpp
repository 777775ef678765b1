#include "jobs/util/sd_cards.h"
#include "platform/linux/lsblk_sd_cards.h"
#include "platform/linux/sample_card_folders.h"

#include "support/card_fixtures.h"
#include "support/test_support.h"

#include <QCoroTask>
#include <QDir>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

class SampleCards : public ::testing::Test {
protected:
    void TearDown() override { qunsetenv(kSampleCardsVariable); }

    test::ToolsOnPath tools;
    test::FakeLsblk lsblk{tools};
    QTemporaryDir media;
};

TEST_F(SampleCards, FoldersAreListedAfterTheRealCardsAsMountedVolumes) {
    const QString real = media.path() + QStringLiteral("/MY CARD");
    const QString sample = media.path() + QStringLiteral("/samples/QORVIN_SD");
    const QString missing = media.path() + QStringLiteral("/not there");
    test::writeFile(real + QStringLiteral("/a.lmr"), QByteArray(10, 'a'));
    test::writeFile(sample + QStringLiteral("/REC0001.lmr"), QByteArray(700, 'r'));
    test::writeFile(sample + QStringLiteral("/REC0002.lmr"), QByteArray(300, 'r'));
    lsblk.setOutput(test::lsblkCardsJson(real, {}, {}));
    // Relative names and stray separators are read as the folders they name.
    const QString relative = QDir::current().relativeFilePath(sample);
    qputenv(kSampleCardsVariable, (missing + QDir::listSeparator() + relative +
                                   QDir::listSeparator() + QDir::listSeparator())
                                      .toUtf8());

    const std::shared_ptr<SdCardPlatform> platform = systemSdCardPlatform();
    const auto identifiers = QCoro::waitFor(platform->listCardIdentifiers());
    ASSERT_TRUE(identifiers);
    EXPECT_EQ(*identifiers, (QStringList{QStringLiteral("/dev/sdb1"), sample}));

    const SdCardList cards = QCoro::waitFor(getSdCardInfos(*identifiers, platform));
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0].mountPoint, real);
    const SdCardInfo &card = cards[1];
    EXPECT_EQ(card.volumeName, QStringLiteral("QORVIN_SD"));
    EXPECT_EQ(card.mountPoint, sample);
    EXPECT_EQ(card.recordingsSize, 1000);
    EXPECT_EQ(card.diskSize, diskSizeWords(QStorageInfo(sample).bytesTotal()));
    // FAT style, and the same folder keeps its UUID (and so its staging directory).
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{4}-[0-9A-F]{4}$"))
                    .match(card.volumeUuid)
                    .hasMatch())
        << card.volumeUuid.toStdString();
    EXPECT_EQ(card.volumeUuid, sampleCardUuid(sample));
    EXPECT_NE(card.volumeUuid, sampleCardUuid(real));

    // A folder that goes away is no card any more.
    QDir(sample).removeRecursively();
    EXPECT_FALSE(QCoro::waitFor(getSdCardInfo(sample, platform)));
}

TEST_F(SampleCards, ShownAlsoWhenLsblkFailsAndAbsentWithoutTheOption) {
    const QString sample = media.path() + QStringLiteral("/QORVIN_SD");
    QDir().mkpath(sample);
    lsblk.setOutput("not json", 1);
    qputenv(kSampleCardsVariable, sample.toUtf8());
    const auto withSample = QCoro::waitFor(systemSdCardPlatform()->listCardIdentifiers());
    ASSERT_TRUE(withSample);
    EXPECT_EQ(*withSample, QStringList{sample});

    // Without the option the system's answer stands, a failed listing included.
    qunsetenv(kSampleCardsVariable);
    EXPECT_FALSE(QCoro::waitFor(systemSdCardPlatform()->listCardIdentifiers()));
}

} // namespace
} // namespace qorvin
