#include "jobs/util/sd_cards.h"

#include "support/test_support.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(AsGb, FormatsLikeToPrecisionOne) {
    // Expected texts are what (bytes / 1000 / 1000 / 1000).toPrecision(1) gives in node.
    const std::vector<std::pair<qint64, QString>> cases{
        {0, "0"},
        {1, "1e-9"},
        {499, "5e-7"},
        {500, "5e-7"},
        {950, "0.000001"}, // rounds up to 1e-6, the smallest value in fixed notation
        {999, "0.000001"},
        {1000, "0.000001"},
        {1500, "0.000002"},
        {2500, "0.000003"}, // an exact half goes to the larger digit
        {250000000, "0.3"}, // exact half
        {260000000, "0.3"},
        {350000000, "0.3"}, // 0.35 is stored just below the half
        {949999999, "0.9"},
        {950000000, "0.9"}, // so is 0.95
        {1600000000, "2"},
        {2500000000, "3"},
        {9499999999, "9"},
        {9500000000, "1e+1"}, // rounds to 10: exponential from there on
        {12000000000, "1e+1"},
        {99500000000, "1e+2"},
        {1000000000000000000, "1e+9"},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(asGb(bytes), text) << bytes;
}

TEST(TotalFilesSize, RecordingsAreVisibleLmrFilesDirectlyInTheFolder) {
    QTemporaryDir card;
    test::writeFile(card.path() + QStringLiteral("/a.lmr"), QByteArray(1000, 'a'));
    test::writeFile(card.path() + QStringLiteral("/b.LMR"), QByteArray(20, 'b'));
    test::writeFile(card.path() + QStringLiteral("/._a.lmr"), QByteArray(4096, 'x'));
    test::writeFile(card.path() + QStringLiteral("/sub/c.lmr"), QByteArray(30, 'c'));
    test::makeDir(card.path() + QStringLiteral("/d.lmr"));
    test::writeFile(card.path() + QStringLiteral("/with space 'q'.lmr"), QByteArray(3, 'q'));

    EXPECT_EQ(QCoro::waitFor(getTotalFilesSize(card.path(), FilesOf::recordings)), 1003);
    QStringList names;
    for (const FileReference &file : getCardRecordings(card.path()))
        names << file.name;
    EXPECT_EQ(names, (QStringList{"a.lmr", "with space 'q'.lmr"}));
}

TEST(TotalFilesSize, WholeFolderCountsHiddenEntriesToo) {
    QTemporaryDir staging;
    test::writeFile(staging.path() + QStringLiteral("/a.lmr"), QByteArray(250, 'a'));
    test::writeFile(staging.path() + QStringLiteral("/.a.lmr.Xy12Zq"), QByteArray(100, 't'));
    EXPECT_EQ(QCoro::waitFor(getTotalFilesSize(staging.path(), FilesOf::allEntries)), 350);
}

TEST(TotalFilesSize, UnreadableOrEmptyFoldersGiveZero) {
    QTemporaryDir dir;
    for (FilesOf which : {FilesOf::recordings, FilesOf::allEntries}) {
        EXPECT_EQ(QCoro::waitFor(getTotalFilesSize(dir.path(), which)), 0);
        EXPECT_EQ(QCoro::waitFor(getTotalFilesSize(dir.path() + QStringLiteral("/gone"), which)),
                  0);
    }
    test::writeFile(dir.path() + QStringLiteral("/file.lmr"), "x");
    EXPECT_EQ(QCoro::waitFor(
                  getTotalFilesSize(dir.path() + QStringLiteral("/file.lmr"), FilesOf::recordings)),
              0);
}

} // namespace
} // namespace qorvin
