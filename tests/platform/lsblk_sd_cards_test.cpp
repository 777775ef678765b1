#include "jobs/util/sd_cards.h"
#include "platform/linux/lsblk_sd_cards.h"

#include "support/card_fixtures.h"
#include "support/test_support.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(LsblkCards, FindsMountedCardVolumesOnRemovableDisks) {
    // Left out: the internal EFI partition (vfat, but on a fixed SATA disk), the unmounted
    // exFAT card and the ext4 USB disk.
    const auto identifiers = parseLsblkCards(
        test::lsblkCardsJson(QStringLiteral("/media/u/MY CARD"), QStringLiteral("/media/u/6A3F"),
                             QStringLiteral("/mnt/q")));
    ASSERT_TRUE(identifiers);
    EXPECT_EQ(*identifiers, (QStringList{"/dev/sdb1", "/dev/mmcblk0p1", "/dev/sdd"}));

    const auto unmounted = parseLsblkCards(test::lsblkCardsJson({}, {}, {}));
    ASSERT_TRUE(unmounted);
    EXPECT_TRUE(unmounted->isEmpty());
}

TEST(LsblkCards, OutputThatIsNotLsblkJsonIsNoAnswer) {
    for (const QByteArray &garbage :
         {QByteArray(), QByteArray("NAME MAJ:MIN RM SIZE\nsdb 8:16 1 29.7G"),
          QByteArray("{\"blockdevices\": "), QByteArray("[1,2]"), QByteArray("{\"x\": []}")})
        EXPECT_FALSE(parseLsblkCards(garbage)) << garbage.toStdString();
    // Well-formed JSON with odd members is read as far as it makes sense.
    const auto odd = parseLsblkCards(R"({"blockdevices": [7, {"children": 3}, {"name": null}]})");
    ASSERT_TRUE(odd);
    EXPECT_TRUE(odd->isEmpty());
}

TEST(LsblkCards, VolumeValues) {
    const QString newlineMount = QStringLiteral("/media/u/line\nbreak \"q\"");
    const QByteArray json = test::lsblkCardsJson(
        QStringLiteral("/media/u/MY CARD"), QStringLiteral("/media/u/6A3F-21C9"), newlineMount);
    struct Case {
        QString identifier;
        std::optional<CardVolume> expected;
    };
    const std::vector<Case> cases{
        {"/dev/sdb1", CardVolume{"MY CARD", "/media/u/MY CARD", "0E23-1A2B", "31.9 GB"}},
        // No label: named after its mount folder.
        {"/dev/mmcblk0p1", CardVolume{"6A3F-21C9", "/media/u/6A3F-21C9", "6A3F-21C9", "63.9 GB"}},
        {"/dev/sdd", CardVolume{"Q \"lab\" card", newlineMount, "5A1B2C3D4E5F6071", "1.0 GB"}},
        {"/dev/sdc1", std::nullopt}, // not mounted
        {"/dev/sda", std::nullopt},  // no file system
        {"/dev/nope", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseLsblkVolume(json, c.identifier), c.expected) << c.identifier.toStdString();
}

TEST(LsblkCards, SizesInWords) {
    const std::vector<std::pair<qint64, QString>> cases{
        {0, "0 B"},
        {999, "999 B"},
        {1000, "1.0 KB"},
        {209715200, "209.7 MB"},
        {999950000, "1.0 GB"},
        {31914983424, "31.9 GB"},
        {4000787030016, "4.0 TB"},
    };
    for (const auto &[bytes, words] : cases)
        EXPECT_EQ(diskSizeWords(bytes), words) << bytes;
}

class LsblkTool : public ::testing::Test {
protected:
    test::ToolsOnPath tools;
    test::FakeLsblk lsblk{tools};
    std::shared_ptr<SdCardPlatform> platform = std::make_shared<LsblkSdCards>();
    QTemporaryDir media;
};

TEST_F(LsblkTool, CardsBehindRealFolders) {
    const QString card = media.path() + QStringLiteral("/MY CARD");
    const QString odd = media.path() + QStringLiteral("/it's a \"card\"\nreally");
    test::writeFile(card + QStringLiteral("/a.lmr"), QByteArray(700, 'a'));
    test::writeFile(card + QStringLiteral("/b.lmr"), QByteArray(300, 'b'));
    test::writeFile(card + QStringLiteral("/.hidden.lmr"), QByteArray(50, 'h'));
    test::writeFile(card + QStringLiteral("/notes.txt"), QByteArray(50, 'n'));
    test::writeFile(card + QStringLiteral("/sub/c.lmr"), QByteArray(50, 'c'));
    test::writeFile(odd + QStringLiteral("/x.lmr"), QByteArray(5, 'x'));
    lsblk.setOutput(test::lsblkCardsJson(card, {}, odd));

    const auto identifiers = QCoro::waitFor(platform->listCardIdentifiers());
    ASSERT_TRUE(identifiers);
    const SdCardList cards = QCoro::waitFor(getSdCardInfos(*identifiers, platform));
    EXPECT_EQ(cards, (SdCardList{{"0E23-1A2B", "31.9 GB", "MY CARD", card, 1000},
                                 {"5A1B2C3D4E5F6071", "1.0 GB", "Q \"lab\" card", odd, 5}}));

    const QString columns =
        QStringLiteral("--json --bytes --output NAME,PATH,TYPE,FSTYPE,LABEL,UUID,SIZE,RM,HOTPLUG,"
                       "TRAN,MOUNTPOINT");
    // The pass's listing already describes the cards: one lsblk run in all.
    EXPECT_EQ(lsblk.calls(), QStringList{columns});

    // Without a listing just before, a card is queried by its device.
    const auto fresh = std::make_shared<LsblkSdCards>();
    const auto alone = QCoro::waitFor(getSdCardInfo(QStringLiteral("/dev/sdd"), fresh));
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->mountPoint, odd);
    EXPECT_EQ(lsblk.calls().last(), columns + QStringLiteral(" -- /dev/sdd"));
}

TEST_F(LsblkTool, FailingGarbledOrMissingToolListsNoCard) {
    lsblk.setOutput(test::lsblkCardsJson(media.path(), {}, {}), 32);
    EXPECT_FALSE(QCoro::waitFor(platform->listCardIdentifiers()));
    EXPECT_FALSE(QCoro::waitFor(getSdCardInfo(QStringLiteral("/dev/sdb1"), platform)));

    lsblk.setOutput("lsblk: \x01\xff not json at all");
    EXPECT_FALSE(QCoro::waitFor(platform->listCardIdentifiers()));
    EXPECT_FALSE(QCoro::waitFor(getSdCardInfo(QStringLiteral("/dev/sdb1"), platform)));

    tools.hide(QStringLiteral("lsblk"));
    EXPECT_FALSE(QCoro::waitFor(platform->listCardIdentifiers()));
    EXPECT_FALSE(QCoro::waitFor(getSdCardInfo(QStringLiteral("/dev/sdb1"), platform)));
}

} // namespace
} // namespace qorvin
