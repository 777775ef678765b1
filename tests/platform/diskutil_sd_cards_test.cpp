#include "jobs/util/sd_cards.h"
#include "platform/macos/diskutil_sd_cards.h"

#include "support/card_fixtures.h"
#include "support/test_support.h"
#include "test_paths.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using test::readFile;

QString fixture(const char *name) {
    return QString::fromUtf8(
        readFile(QStringLiteral(QORVIN_FIXTURES_DIR "/diskutil/") + QLatin1String(name)));
}

TEST(DiskutilList, TakesTheLastColumnOfFatAndNtfsRows) {
    // disk0's APFS rows are not card partitions; "(unknown)" is no identifier.
    EXPECT_EQ(parseDiskutilList(fixture("list_physical.txt")),
              (QStringList{"disk4s1", "disk5s1", "disk6s1"}));
}

TEST(DiskutilList, RowsOfOddNamesAndOddOutput) {
    const std::vector<std::pair<QString, QStringList>> cases{
        {"   1:               Windows_NTFS Data                   64.0 GB    disk5s1\n",
         {"disk5s1"}},
        // A volume name holding a line break spreads its row over two lines.
        {"   1:             Windows_FAT_32 MY\nCARD                 31.9 GB    disk4s1\n"
         "   2:             Windows_FAT_32 NEXT                 1.0 GB     disk4s2\n",
         {"disk4s1", "disk4s2"}},
        {"   1:             Windows_FAT_32 'quoted' \"card\"     31.9 GB    disk7s1  \n",
         {"disk7s1"}},
        {"   1:             Windows_FAT_32 NO NAME              31.9 GB    sd4s1\n", {}},
        {"", {}},
        {"\x01\x02 garbage _FAT_ \n\n{}", {}},
    };
    for (const auto &[output, identifiers] : cases)
        EXPECT_EQ(parseDiskutilList(output), identifiers) << output.toStdString();
}

TEST(DiskutilInfo, ReadsTheFourCardValues) {
    const std::optional<CardVolume> volume = parseDiskutilInfo(fixture("info_disk4s1.txt"));
    ASSERT_TRUE(volume);
    EXPECT_EQ(*volume, (CardVolume{"NO NAME", "/Volumes/NO NAME",
                                   "0E239BC6-F960-3107-89CF-1C97F78BB46B", "31.9 GB"}));
}

TEST(DiskutilInfo, MissingKeysMeanNoCard) {
    // The partition's own UUID line does not stand in for the volume's.
    EXPECT_FALSE(parseDiskutilInfo(fixture("info_no_volume_uuid.txt")));
    EXPECT_FALSE(parseDiskutilInfo(fixture("info_unmounted.txt")));
    EXPECT_FALSE(parseDiskutilInfo(QString()));
    EXPECT_FALSE(parseDiskutilInfo(QStringLiteral("Could not find disk: disk9s1\n")));
}

TEST(DiskutilInfo, ValuesAsTheToolWritesThem) {
    struct Case {
        QString output;
        CardVolume expected;
    };
    const QString uuid = QStringLiteral("   Volume UUID:               U-1\n");
    const std::vector<Case> cases{
        {"   Volume Name:               MY \"CARD\" 'x'\n"
         "   Mount Point:               /Volumes/MY \"CARD\" 'x'\n"
         "   Disk Size:                 31.9 GB (31,914,983,424 Bytes)\n" +
             uuid,
         {"MY \"CARD\" 'x'", "/Volumes/MY \"CARD\" 'x'", "U-1", "31.9 GB"}},
        // Names with line breaks stay whole.
        {"   Volume Name:               TWO\nLINES\n"
         "   Mount Point:               /Volumes/TWO\nLINES\n"
         "   Disk Size:                 2.0 GB (2013265920 Bytes)\n" +
             uuid,
         {"TWO\nLINES", "/Volumes/TWO\nLINES", "U-1", "2.0 GB"}},
        // A key met twice takes the later value.
        {"   Mount Point:               /Volumes/A\n   Mount Point:               /Volumes/B\n"
         "   Volume Name:               B\n   Disk Size:                 1.0 GB\n" +
             uuid,
         {"B", "/Volumes/B", "U-1", "1.0 GB"}},
    };
    for (const Case &c : cases) {
        const std::optional<CardVolume> volume = parseDiskutilInfo(c.output);
        ASSERT_TRUE(volume) << c.output.toStdString();
        EXPECT_EQ(*volume, c.expected) << c.output.toStdString();
    }
}

class DiskutilTool : public ::testing::Test {
protected:
    test::ToolsOnPath tools;
    test::FakeDiskutil diskutil{tools};
    std::shared_ptr<SdCardPlatform> platform = std::make_shared<DiskutilSdCards>();
};

TEST_F(DiskutilTool, ListsWithListPhysical) {
    diskutil.setList(readFile(QStringLiteral(QORVIN_FIXTURES_DIR "/diskutil/list_physical.txt")));
    const auto identifiers = QCoro::waitFor(platform->listCardIdentifiers());
    ASSERT_TRUE(identifiers);
    EXPECT_EQ(*identifiers, (QStringList{"disk4s1", "disk5s1", "disk6s1"}));
    EXPECT_EQ(diskutil.calls(), QStringList{"[list][physical]"});
}

TEST_F(DiskutilTool, AFailedListingIsNoAnswer) {
    diskutil.setList("   1:   Windows_FAT_32 NO NAME   31.9 GB   disk4s1\n", 1);
    EXPECT_FALSE(QCoro::waitFor(platform->listCardIdentifiers()));
}

TEST_F(DiskutilTool, AMissingToolIsNoAnswerAndNoCard) {
    tools.hide(QStringLiteral("diskutil"));
    EXPECT_FALSE(QCoro::waitFor(platform->listCardIdentifiers()));
    EXPECT_FALSE(QCoro::waitFor(getSdCardInfo(QStringLiteral("disk4s1"), platform)));
}

TEST_F(DiskutilTool, CardInfoOfAVolumeWithQuotesAndSpaces) {
    QTemporaryDir volumes;
    const QString mount = volumes.path() + QStringLiteral("/MY \"CARD\" it's");
    test::writeFile(mount + QStringLiteral("/a.lmr"), QByteArray(1000, 'a'));
    test::writeFile(mount + QStringLiteral("/b.LMR"), QByteArray(10, 'b'));
    test::writeFile(mount + QStringLiteral("/._a.lmr"), QByteArray(4096, 'x'));
    diskutil.setInfo(QStringLiteral("disk4s1"),
                     test::diskutilInfo(QStringLiteral("disk4s1"),
                                        QStringLiteral("MY \"CARD\" it's"), mount,
                                        QStringLiteral("0E23-UUID")));

    const auto card = QCoro::waitFor(getSdCardInfo(QStringLiteral("disk4s1"), platform));
    ASSERT_TRUE(card);
    EXPECT_EQ(*card, (SdCardInfo{"0E23-UUID", "31.9 GB", "MY \"CARD\" it's", mount, 1000}));
    EXPECT_EQ(diskutil.calls(), QStringList{"[info][disk4s1]"});
}

TEST_F(DiskutilTool, VolumesThatAreNoCards) {
    // Not known to the tool, no volume UUID, a relative mount point, a UUID that is a path.
    diskutil.setInfo(
        QStringLiteral("disk6s1"),
        readFile(QStringLiteral(QORVIN_FIXTURES_DIR "/diskutil/info_no_volume_uuid.txt")));
    diskutil.setInfo(QStringLiteral("disk7s1"),
                     test::diskutilInfo(QStringLiteral("disk7s1"), QStringLiteral("X"),
                                        QStringLiteral("--rsh=evil"), QStringLiteral("U")));
    diskutil.setInfo(QStringLiteral("disk8s1"),
                     test::diskutilInfo(QStringLiteral("disk8s1"), QStringLiteral("X"),
                                        QStringLiteral("/tmp"), QStringLiteral("../../escape")));
    const SdCardList cards =
        QCoro::waitFor(getSdCardInfos({"disk9s1", "disk6s1", "disk7s1", "disk8s1"}, platform));
    EXPECT_TRUE(cards.isEmpty());
}

} // namespace
} // namespace qorvin
