/*
 * Exercises listing, moving and deleting on real folders, with the main weight on one promise: a
 * move must not lose a recording. The move tests share a fixture with a source and a destination
 * folder; moveEntries reports a MoveOutcome with a failure text and the entries left behind, while
 * move gives only success or failure. They cover hidden entries, name clashes, files written
 * during the move, a second file system and unusable destinations, and after a refusal they check
 * that the source still holds its files.
 */
#include "core/wait_for_task.h"
#include "files/file_util.h"

#include "files/file_system_error.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

namespace qorvin {
namespace {

using test::entriesOf;
using test::makeDir;
using test::readFile;
using test::writeFile;

// Each extra name tests one way to be left out: upper-case suffix, other suffix, .lmr not at the
// end, a file in a subfolder, and a folder named like a recording. A missing folder gives an empty
// list, not an exception.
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
    // The folder names contain spaces and both kinds of quotes, so the move has to cope with paths
    // that would need quoting elsewhere. Both folders exist before each test, which lets a test
    // that wants a missing one say so explicitly.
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

TEST_F(Move, MovesVisibleEntriesAndLeavesHiddenOnesWithTheSource) {
    writeFile(source + QStringLiteral("/x.lmr"), "recording");
    writeFile(source + QStringLiteral("/line\nbreak.lmr"), "second");
    writeFile(source + QStringLiteral("/.b.lmr"), "hidden recording");
    writeFile(source + QStringLiteral("/.git/HEAD"), "ref");
    writeFile(source + QStringLiteral("/sub/deep.lmr"), "deep");

    const MoveOutcome outcome = moveEntries(source, destination);
    EXPECT_TRUE(outcome.succeeded()) << outcome.failure.toStdString();
    // Hidden entries stay behind without being listed here, so an empty leftInSource does not mean
    // that the source folder is gone.
    EXPECT_TRUE(outcome.leftInSource.isEmpty());
    EXPECT_EQ(entriesOf(destination),
              (QStringList{QStringLiteral("line\nbreak.lmr"), QStringLiteral("sub"),
                           QStringLiteral("x.lmr")}));
    EXPECT_EQ(readFile(destination + QStringLiteral("/x.lmr")), "recording");
    EXPECT_EQ(readFile(destination + QStringLiteral("/sub/deep.lmr")), "deep");
    // Hidden entries were not moved, so they are not deleted either.
    EXPECT_EQ(entriesOf(source), (QStringList{QStringLiteral(".b.lmr"), QStringLiteral(".git")}));
    EXPECT_EQ(readFile(source + QStringLiteral("/.git/HEAD")), "ref");
}

// With nothing to move, success still includes removing the source folder itself.
TEST_F(Move, AnEmptySourceCountsAsMovedAndGoes) {
    EXPECT_TRUE(move(source, destination));
    EXPECT_FALSE(QFileInfo::exists(source));
}

TEST_F(Move, RefusesBeforeMovingAnythingWhenTheDestinationHoldsADifferentFile) {
    struct Case {
        const char *label;
        QByteArray inDestination;
        bool refused;
    };
    for (const Case &c : {Case{"different content", "older recording", true},
                          Case{"same size, other bytes", "recordinG", true},
                          Case{"same content", "recording", false}}) {
        SCOPED_TRACE(c.label);
        // SetUp runs once for the whole test, not for each case, so both folders are cleared here;
        // otherwise files from the previous case would decide the next one.
        QDir(source).removeRecursively();
        QDir(destination).removeRecursively();
        writeFile(source + QStringLiteral("/a.lmr"), "first");
        writeFile(source + QStringLiteral("/x.lmr"), "recording");
        writeFile(destination + QStringLiteral("/x.lmr"), c.inDestination);

        const MoveOutcome outcome = moveEntries(source, destination);
        EXPECT_EQ(outcome.succeeded(), !c.refused);
        // Whatever the outcome, the file already in the destination keeps its bytes. "recordinG"
        // has the same nine bytes of length as "recording", so comparing sizes alone would miss
        // the clash.
        EXPECT_EQ(readFile(destination + QStringLiteral("/x.lmr")), c.inDestination);
        if (c.refused) {
            EXPECT_TRUE(outcome.failure.contains(QStringLiteral("x.lmr")))
                << outcome.failure.toStdString();
            EXPECT_EQ(entriesOf(source), (QStringList{"a.lmr", "x.lmr"}));
            // a.lmr has no clash of its own, so its absence here shows that the clash on x.lmr was
            // found before any entry was moved.
            EXPECT_FALSE(QFileInfo::exists(destination + QStringLiteral("/a.lmr")));
        } else {
            // An identical copy in the destination counts as arrived, so the source can go,
            // including its own x.lmr.
            EXPECT_FALSE(QFileInfo::exists(source));
            EXPECT_EQ(readFile(destination + QStringLiteral("/a.lmr")), "first");
        }
    }
}

TEST_F(Move, RecordingsWrittenWhileTheMoveRunsStayInTheSource) {
    // The many files keep the move busy long enough for the writer to add new ones while it runs.
    for (int i = 0; i < 2000; ++i)
        writeFile(source + QStringLiteral("/old-%1.lmr").arg(i), QByteArray::number(i));
    std::atomic<bool> moving{true};
    // The move starts once the writer runs, so a busy machine cannot finish the move (and
    // remove the source) before the writer was ever scheduled.
    std::latch writerRunning(1);
    QStringList written;
    std::thread writer([&] {
        // At least five attempts are made even if the move ends early. Opening fails once the
        // source folder is gone, so only names whose byte was written and flushed are recorded as
        // files that must survive.
        for (int i = 0; moving || i < 5; ++i) {
            const QString name = QStringLiteral("new-%1.lmr").arg(i);
            QFile file(source + u'/' + name);
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write("n") == 1 &&
                file.flush())
                written.append(name);
            if (i == 0)
                writerRunning.count_down();
        }
    });
    writerRunning.wait();
    const MoveOutcome outcome = moveEntries(source, destination);
    // The flag has to be cleared before the join, or the writer would loop forever. After the join
    // the list of written names can be read without a lock, since its only writer has ended.
    moving = false;
    writer.join();

    ASSERT_TRUE(outcome.succeeded()) << outcome.failure.toStdString();
    ASSERT_FALSE(written.isEmpty());
    // A new recording may have been caught by the move or missed by it, so either folder is
    // accepted; being in neither means it was deleted unmoved.
    for (const QString &name : written)
        EXPECT_TRUE(QFileInfo::exists(source + u'/' + name) ||
                    QFileInfo::exists(destination + u'/' + name))
            << name.toStdString() << " was lost";
    for (const QString &name : outcome.leftInSource)
        EXPECT_TRUE(QFileInfo::exists(source + u'/' + name)) << name.toStdString();
}

TEST(MoveAcrossFileSystems, CopiesVerifiesAndDeletesEachFile) {
    // /dev/shm is a tmpfs of its own: a rename from there fails with EXDEV.
    QTemporaryDir other(QStringLiteral("/dev/shm/qorvin-move-XXXXXX"));
    QTemporaryDir here;
    // Where the folder under /dev/shm cannot be created, the test is skipped, since a move within
    // one file system would not take the copying path.
    if (!other.isValid())
        GTEST_SKIP() << "no second file system";
    const QString source = other.filePath(QStringLiteral("card copy"));
    writeFile(source + QStringLiteral("/1.lmr"), QByteArray(300000, 'r'));
    writeFile(source + QStringLiteral("/2.lmr"), "two");

    const MoveOutcome outcome = moveEntries(source, here.path());
    ASSERT_TRUE(outcome.succeeded()) << outcome.failure.toStdString();
    EXPECT_EQ(entriesOf(here.path()), (QStringList{"1.lmr", "2.lmr"}));
    EXPECT_EQ(readFile(here.filePath(QStringLiteral("1.lmr"))), QByteArray(300000, 'r'));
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
    // The inner folder has to exist before the loop, so that its case fails for lying inside the
    // source and not for being missing. The cases share one source without a reset, as each must
    // leave x.lmr untouched.
    makeDir(source + QStringLiteral("/inner"));
    for (const auto &[name, target] : cases) {
        EXPECT_FALSE(move(source, target)) << name;
        EXPECT_EQ(readFile(source + QStringLiteral("/x.lmr")), "recording") << name;
    }
}

// The failure text must name both the destination and the entry b. The file a.lmr could have moved
// without trouble, yet it stays, so the clash stops the whole move.
TEST_F(Move, AFailureSaysWhatFailedAndKeepsTheSource) {
    writeFile(source + QStringLiteral("/a.lmr"), "a");
    writeFile(source + QStringLiteral("/b/keep.lmr"), "b");
    // A folder of the same name in the destination is never replaced.
    writeFile(destination + QStringLiteral("/b/other"), "other");

    const MoveOutcome outcome = moveEntries(source, destination);
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_TRUE(outcome.failure.contains(destination)) << outcome.failure.toStdString();
    EXPECT_TRUE(outcome.failure.contains(QStringLiteral(": b"))) << outcome.failure.toStdString();
    EXPECT_EQ(readFile(source + QStringLiteral("/b/keep.lmr")), "b");
    EXPECT_EQ(readFile(source + QStringLiteral("/a.lmr")), "a");
}

// Unlike a move, deletion takes hidden files such as .4 along. The failure of the second call
// surfaces through waitForTask, which passes the task's exception on.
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
