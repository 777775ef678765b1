#include "files/marker_lock.h"
#include "store/directory_services.h"
#include "store/staging_directories.h"
#include "store/store_scanner.h"

#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace qorvin {
namespace {

using test::makeDir;
using test::writeFile;

void setTimes(const QString &root, time_t when) {
    const timespec old[2] = {{when, 0}, {when, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(root).constData(), old, 0);
    QDir dir(root);
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            setTimes(entry.filePath(), when);
        else
            ::utimensat(AT_FDCWD, QFile::encodeName(entry.filePath()).constData(), old, 0);
    }
}

// Puts everything below `root` (and root) about an hour into the past, so a scanner can trust
// the time stamps as it would on a store left alone for a while. Each call picks another
// second, so what changed in between shows a different stamp.
void ageDirectories(const QString &root) {
    static time_t shift = 0;
    setTimes(root, ::time(nullptr) - 3600 + ++shift);
}

class StoreScannerTest : public ::testing::Test {
protected:
    void SetUp() override { makeStore(dir.path()); }
    void makeStore(const QString &base) {
        root = base + "/data";
        makeDir(root + "/2024-03-05/P01");
        makeDir(root + "/2024-03-05/P02");
        writeFile(root + "/2024-03-05/P02/.4");
        writeFile(root + "/2024-03-05/P02/Error_log.txt", "first");
        makeDir(root + "/2024-03-06/Q");
        makeDir(root + "/2024-03-07");
        ageDirectories(root);
    }
    DirectoryMap fullScan() const { return DirectoryService(root).getPatientDirectories(); }
    void expectAgreementAfterEachChange(StoreScanner::Watching watching);

    QTemporaryDir dir;
    QString root;
};

struct StoreChange {
    const char *what;
    std::function<void(const QString &root)> apply;
};

// After any change, the incremental scan agrees with a scan from scratch, with the store's
// directories watched and with time stamps alone (where no watch can be had).
TEST_F(StoreScannerTest, AgreesWithAFullScanAfterEachKindOfChange) {
    for (const StoreScanner::Watching watching :
         {StoreScanner::Watching::inotify, StoreScanner::Watching::timeStampsOnly}) {
        SCOPED_TRACE(watching == StoreScanner::Watching::inotify ? "watched" : "stamps only");
        QTemporaryDir fresh;
        makeStore(fresh.path());
        expectAgreementAfterEachChange(watching);
    }
}

void StoreScannerTest::expectAgreementAfterEachChange(StoreScanner::Watching watching) {
    const std::vector<StoreChange> changes{
        {"a new export", [](const QString &r) { makeDir(r + "/2024-03-05/P03"); }},
        {"an extraction starts", [](const QString &r) { writeFile(r + "/2024-03-05/P01/.1"); }},
        {"it ends", [](const QString &r) { QFile::remove(r + "/2024-03-05/P01/.1"); }},
        {"a log rewritten in place",
         [](const QString &r) {
             QFile log(r + "/2024-03-05/P02/Error_log.txt");
             ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
             log.write("second, longer");
         }},
        {"an export removed",
         [](const QString &r) { QDir(r + "/2024-03-06/Q").removeRecursively(); }},
        {"a new date", [](const QString &r) { makeDir(r + "/2024-03-08/N"); }},
        {"an empty date gets a file",
         [](const QString &r) { writeFile(r + "/2024-03-07/notes.txt"); }},
        {"a date removed", [](const QString &r) { QDir(r + "/2024-03-08").removeRecursively(); }},
        {"a date renamed", [](const QString &r) { QDir(r).rename("2024-03-05", "2024-03-09"); }},
        {"an export moved to another date",
         [](const QString &r) { QDir(r).rename("2024-03-09/P01", "2024-03-07/P01"); }},
    };
    StoreScanner scanner(root, watching);
    EXPECT_EQ(scanner.rescan(), fullScan());
    for (const StoreChange &change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(root);
        EXPECT_EQ(scanner.rescan(), fullScan());
        // The same again, with nothing changed in between.
        EXPECT_EQ(scanner.rescan(), fullScan());
    }
    EXPECT_EQ(scanner.rescan().directories.at("2024-03-09").at("P02").errorLog,
              QStringLiteral("second, longer"));
}

// A watched store is not looked at while nothing changes, and a change that leaves every time
// stamp as it was (a copy tool restoring them, a coarse clock) is still seen.
TEST_F(StoreScannerTest, AWatchedStoreSeesChangesThatKeepTheirTimeStamps) {
    StoreScanner scanner(root);
    ASSERT_GE(scanner.changeDescriptor(), 0);
    scanner.rescan();
    scanner.rescan();
    EXPECT_EQ(scanner.lastWork().datesListed, 0);
    EXPECT_EQ(scanner.lastWork().exportsListed, 0);

    const QString log = root + "/2024-03-05/P02/Error_log.txt";
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &before), 0);
    {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("other");
    }
    const timespec kept[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(log).constData(), kept, 0), 0);

    EXPECT_EQ(scanner.rescan().directories.at("2024-03-05").at("P02").errorLog, "other");
    EXPECT_EQ(scanner.lastWork().exportsListed, 1);
}

TEST_F(StoreScannerTest, AnUnchangedStoreIsNotListedAgain) {
    StoreScanner scanner(root);
    scanner.rescan();
    EXPECT_EQ(scanner.lastWork().datesListed, 3);
    EXPECT_EQ(scanner.lastWork().exportsListed, 3);
    scanner.rescan();
    EXPECT_EQ(scanner.lastWork().datesListed, 0);
    EXPECT_EQ(scanner.lastWork().exportsListed, 0);

    // One export changes: only it is listed again.
    writeFile(root + "/2024-03-06/Q/.3");
    setTimes(root + "/2024-03-06/Q", ::time(nullptr) - 1800);
    const DirectoryMap map = scanner.rescan();
    EXPECT_EQ(map.directories.at("2024-03-06").at("Q").state, ProcessingState::generatingReport);
    EXPECT_EQ(scanner.lastWork().datesListed, 0);
    EXPECT_EQ(scanner.lastWork().exportsListed, 1);
}

// A running job's marker can lose its meaning without the directory changing (the job's
// process dies), so such exports are always read again.
TEST_F(StoreScannerTest, ExportsBeingProcessedAreReadEveryTime) {
    // Held, as by a running extraction.
    const MarkerLock running =
        MarkerLock::acquire(root + "/2024-03-06/Q", ".1", MarkerLock::Mode::exclusive);
    ageDirectories(root);
    StoreScanner scanner(root);
    scanner.rescan();
    scanner.rescan();
    EXPECT_EQ(scanner.lastWork().exportsListed, 1);
}

// Without watches, a time stamp too close to the scan cannot be trusted.
TEST_F(StoreScannerTest, FreshDirectoriesAreReadAgainUntilTheyAreOldEnough) {
    makeDir(root + "/2024-03-06/Fresh");
    StoreScanner scanner(root, StoreScanner::Watching::timeStampsOnly);
    scanner.rescan();
    scanner.rescan();
    // The date directory and the new export changed just now and could change again within
    // the same time stamp.
    EXPECT_EQ(scanner.lastWork().datesListed, 1);
    EXPECT_EQ(scanner.lastWork().exportsListed, 1);
}

TEST(StoreScanner, AMissingRootFails) {
    StoreScanner scanner(QStringLiteral("/nonexistent/qorvin/data"));
    EXPECT_ANY_THROW(scanner.rescan());
}

TEST(StagingDirectories, ListsOnlyCopiesThatStillHoldRecordingsOldestFirst) {
    QTemporaryDir dir;
    const QString root = dir.path() + "/qorvinFiles";
    // Version-1 UUIDs, made at noon UTC on 2025-01-01 and 2024-01-01.
    const QString newer = "ed31e000-c837-11ef-8000-000000000000";
    const QString older = "4a016000-a89d-11ee-8000-000000000000";
    writeFile(root + "/CARD-A/" + newer + "/REC_1.lmr", QByteArray(300, 'x'));
    writeFile(root + "/CARD-A/" + newer + "/REC_2.lmr", QByteArray(200, 'x'));
    writeFile(root + "/CARD-B/" + older + "/REC_9.lmr", QByteArray(100, 'x'));
    // Emptied by an extraction, or holding no recording: not listed.
    makeDir(root + "/CARD-B/empty");
    writeFile(root + "/CARD-B/other/notes.txt");
    writeFile(root + "/CARD-B/upper/REC.LMR");

    const QList<StagingDirectory> copies = listStagingDirectories(root);
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies[0].path, root + "/CARD-B/" + older);
    EXPECT_EQ(copies[0].volumeUuid, "CARD-B");
    EXPECT_EQ(copies[0].copiedAt.toUTC().date(), QDate(2024, 1, 1));
    EXPECT_EQ(copies[0].recordings, 1);
    EXPECT_EQ(copies[1].path, root + "/CARD-A/" + newer);
    EXPECT_EQ(copies[1].recordings, 2);
    EXPECT_EQ(copies[1].size, 500);

    EXPECT_TRUE(listStagingDirectories(dir.path() + "/missing").isEmpty());
}

} // namespace
} // namespace qorvin
