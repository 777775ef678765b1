#include "core/wait_for_task.h"
#include "jobs/util/file_util.h"

#include "jobs/util/file_system_error.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using test::entriesOf;
using test::makeDir;
using test::readFile;
using test::writeFile;

TEST(GetFilesInDirectory, ListsRecordingsDirectlyInTheFolderSortedByPath) {
    QTemporaryDir dir;
    for (const char *name : {"b.lmr", "a.lmr", "REC.LMR", "notes.txt", "x.lmr.bak", "sub/c.lmr"})
        writeFile(dir.filePath(QString::fromUtf8(name)));
    makeDir(dir.filePath(QStringLiteral("folder.lmr")));

    const QList<FileReference> files = getFilesInDirectory(dir.path());
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0],
              (FileReference{dir.filePath(QStringLiteral("a.lmr")), QStringLiteral("a.lmr")}));
    EXPECT_EQ(files[1].name, QStringLiteral("b.lmr"));
    EXPECT_TRUE(getFilesInDirectory(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

class Move : public ::testing::Test {
protected:
    void SetUp() override {
        source = dir.filePath(QStringLiteral("staging 'card' \"1\""));
        destination = dir.filePath(QStringLiteral("data/2024-01-02/export name"));
        makeDir(source);
        makeDir(destination);
    }
    QTemporaryDir dir;
    QString source;
    QString destination;
};

TEST_F(Move, MovesVisibleEntriesAndDiscardsHiddenOnes) {
    writeFile(source + QStringLiteral("/x.lmr"), "recording");
    writeFile(source + QStringLiteral("/line\nbreak.lmr"), "second");
    writeFile(source + QStringLiteral("/.hidden"), "junk");
    writeFile(source + QStringLiteral("/sub/deep.lmr"), "deep");
    writeFile(destination + QStringLiteral("/x.lmr"), "older copy");

    EXPECT_TRUE(move(source, destination));
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(entriesOf(destination),
              (QStringList{QStringLiteral("line\nbreak.lmr"), QStringLiteral("sub"),
                           QStringLiteral("x.lmr")}));
    EXPECT_EQ(readFile(destination + QStringLiteral("/x.lmr")), "recording");
    EXPECT_EQ(readFile(destination + QStringLiteral("/sub/deep.lmr")), "deep");
}

TEST_F(Move, AnEmptySourceCountsAsMoved) {
    writeFile(source + QStringLiteral("/.only-hidden"));
    EXPECT_TRUE(move(source, destination));
    EXPECT_FALSE(QFileInfo::exists(source));
}

TEST_F(Move, NeverDeletesASourceWhoseEntriesDidNotArrive) {
    writeFile(source + QStringLiteral("/x.lmr"), "recording");
    const std::vector<std::pair<const char *, QString>> cases{
        {"destination missing", dir.filePath(QStringLiteral("nowhere"))},
        {"destination is the source", source},
        {"destination inside the source", source + QStringLiteral("/inner")},
        {"destination is a file", source + QStringLiteral("/x.lmr")},
    };
    makeDir(source + QStringLiteral("/inner"));
    for (const auto &[name, target] : cases) {
        EXPECT_FALSE(move(source, target)) << name;
        EXPECT_EQ(readFile(source + QStringLiteral("/x.lmr")), "recording") << name;
    }
}

TEST_F(Move, StopsAtAnEntryThatCannotBeMovedAndKeepsTheRest) {
    writeFile(source + QStringLiteral("/a.lmr"), "a");
    writeFile(source + QStringLiteral("/b/keep.lmr"), "b");
    // A non-empty directory of the same name in the destination cannot be replaced by rename.
    writeFile(destination + QStringLiteral("/b/other"), "other");

    EXPECT_FALSE(move(source, destination));
    EXPECT_TRUE(QFileInfo::exists(source));
    EXPECT_EQ(readFile(source + QStringLiteral("/b/keep.lmr")), "b");
    // Whatever moved before the failure is in the destination, nothing is lost.
    EXPECT_TRUE(QFileInfo::exists(source + QStringLiteral("/a.lmr")) ||
                QFileInfo::exists(destination + QStringLiteral("/a.lmr")));
}

TEST(DeleteDirectory, DeletesEverythingAndFailsOnAMissingPath) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("export"));
    writeFile(target + QStringLiteral("/a/b/c.lmr"), "x");
    writeFile(target + QStringLiteral("/.4"));
    waitForTask(deleteDirectory(target));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_THROW(waitForTask(deleteDirectory(target)), FileSystemError);
}

} // namespace
} // namespace qorvin
