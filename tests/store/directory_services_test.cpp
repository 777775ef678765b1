#include "store/directory_services.h"

#include "files/file_system_error.h"
#include "files/marker_lock.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace qorvin {
namespace {

using test::makeDir;
using test::writeFile;

class StoreScan : public ::testing::Test {
protected:
    QString root() const { return dir.path(); }
    QString exportPath(const QString &date, const QString &name) const {
        return root() + u'/' + date + u'/' + name;
    }
    // An export holding the given files (relative names).
    QString makeExport(const QString &date, const QString &name, const QStringList &files = {},
                       const QByteArray &errorLog = {}) {
        const QString path = exportPath(date, name);
        makeDir(path);
        for (const QString &file : files)
            writeFile(path + u'/' + file, file == u"Error_log.txt" ? errorLog : QByteArray());
        return path;
    }
    DirectoryMap scan() const { return DirectoryService(root()).getPatientDirectories(); }

    QTemporaryDir dir;
};

TEST_F(StoreScan, EmptyRootGivesEmptyMap) {
    EXPECT_TRUE(scan().directories.empty());
}

TEST_F(StoreScan, StatusComesFromTheMarkerFiles) {
    struct Case {
        QString name;
        QStringList files;
        ProcessingState state;
        std::optional<QString> errorLog;
        // The job marker a running job holds locked.
        QString heldMarker = {};
    };
    const QString importInterrupted = QStringLiteral(
        "Interrupted: the application was closed while the recordings were imported.");
    const QString analysisInterrupted =
        QStringLiteral("Interrupted: the application was closed while the analysis ran.");
    const std::vector<Case> cases{
        {QStringLiteral("none"), {QStringLiteral("a.lmr")}, ProcessingState::allDone, {}},
        {QStringLiteral("extracting"),
         {QStringLiteral(".1")},
         ProcessingState::processingLmrFile,
         {},
         QStringLiteral(".1")},
        {QStringLiteral("analysing"),
         {QStringLiteral(".2")},
         ProcessingState::processingAnalysis,
         {},
         QStringLiteral(".2")},
        {QStringLiteral("import interrupted"),
         {QStringLiteral(".1")},
         ProcessingState::error,
         importInterrupted},
        {QStringLiteral("analysis interrupted"),
         {QStringLiteral(".2")},
         ProcessingState::error,
         analysisInterrupted},
        {QStringLiteral("interrupted after an earlier failure"),
         {QStringLiteral(".4"), QStringLiteral("Error_log.txt"), QStringLiteral(".2")},
         ProcessingState::error,
         analysisInterrupted},
        {QStringLiteral("report"), {QStringLiteral(".3")}, ProcessingState::generatingReport, {}},
        {QStringLiteral("failed"),
         {QStringLiteral(".4"), QStringLiteral("Error_log.txt")},
         ProcessingState::error,
         QStringLiteral("boom\nsecond line")},
        {QStringLiteral("failed without log"), {QStringLiteral(".4")}, ProcessingState::error, {}},
        {QStringLiteral("log without marker"),
         {QStringLiteral("Error_log.txt")},
         ProcessingState::allDone,
         {}},
        {QStringLiteral("unrelated files"),
         {QStringLiteral(".DS_Store"), QStringLiteral("notes.1"), QStringLiteral("x.4")},
         ProcessingState::allDone,
         {}},
        {QStringLiteral("hidden name ending in .2"),
         {QStringLiteral(".x.2")},
         ProcessingState::processingAnalysis,
         {},
         QStringLiteral(".x.2")},
    };
    std::vector<MarkerLock> running;
    for (const Case &c : cases) {
        const QString path =
            makeExport(QStringLiteral("2024-01-02"), c.name, c.files, "boom\nsecond line");
        if (!c.heldMarker.isEmpty())
            running.push_back(MarkerLock::acquire(path, c.heldMarker, MarkerLock::Mode::shared));
    }
    // A marker that is a directory is no marker.
    makeDir(exportPath(QStringLiteral("2024-01-02"), QStringLiteral("none")) +
            QStringLiteral("/.4"));

    const DirectoryMap map = scan();
    ASSERT_EQ(map.directories.size(), 1u);
    const auto &exports = map.directories.at(QStringLiteral("2024-01-02"));
    ASSERT_EQ(exports.size(), cases.size());
    for (const Case &c : cases) {
        const DirectoryData &data = exports.at(c.name);
        EXPECT_EQ(data.state, c.state) << c.name.toStdString();
        EXPECT_EQ(data.errorLog, c.errorLog) << c.name.toStdString();
        EXPECT_EQ(data.path, exportPath(QStringLiteral("2024-01-02"), c.name));
    }
}

TEST_F(StoreScan, AnErrorLogThatIsNoRegularFileIsLeftOutWithoutBlocking) {
    const QString fifo =
        makeExport(QStringLiteral("2024-01-02"), QStringLiteral("fifo"), {QStringLiteral(".4")});
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(fifo + QStringLiteral("/Error_log.txt")).constData(), 0600), 0);
    const QString folder =
        makeExport(QStringLiteral("2024-01-02"), QStringLiteral("folder"), {QStringLiteral(".4")});
    makeDir(folder + QStringLiteral("/Error_log.txt"));
    makeExport(QStringLiteral("2024-01-02"), QStringLiteral("fine"), {QStringLiteral("a.lmr")});

    const DirectoryMap map = scan();
    const auto &exports = map.directories.at(QStringLiteral("2024-01-02"));
    ASSERT_EQ(exports.size(), 3u);
    for (const char *name : {"fifo", "folder"}) {
        EXPECT_EQ(exports.at(QString::fromUtf8(name)).state, ProcessingState::error) << name;
        EXPECT_EQ(exports.at(QString::fromUtf8(name)).errorLog, std::nullopt) << name;
    }
}

TEST_F(StoreScan, AnErrorLogOnceReadStaysWhenAnotherMarkerIsPresent) {
    const QString path =
        makeExport(QStringLiteral("2024-01-02"), QStringLiteral("retrying"),
                   {QStringLiteral(".4"), QStringLiteral("Error_log.txt"), QStringLiteral(".2")},
                   "old failure");
    const MarkerLock analysis =
        MarkerLock::acquire(path, QStringLiteral(".2"), MarkerLock::Mode::shared);
    const DirectoryData data =
        scan().directories.at(QStringLiteral("2024-01-02")).at(QStringLiteral("retrying"));
    // Which marker is met last depends on the file system's listing order.
    EXPECT_TRUE(data.state == ProcessingState::error ||
                data.state == ProcessingState::processingAnalysis);
    EXPECT_EQ(data.errorLog, QStringLiteral("old failure"));
}

TEST_F(StoreScan, OrdersDatesNewestFirstAndExportsByCharacterCode) {
    for (const QString &name : {QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a")})
        makeExport(QStringLiteral("2024-01-02"), name);
    makeExport(QStringLiteral("2024-01-10"), QStringLiteral("x"));
    makeDir(root() + QStringLiteral("/2023-12-31")); // empty date: left out
    writeFile(root() + QStringLiteral("/2024-02-01/only-a-file.txt"));
    writeFile(root() + QStringLiteral("/stray.txt")); // files in the root are ignored

    const DirectoryMap map = scan();
    QStringList dates;
    for (const auto &[date, exports] : map.directories)
        dates << date;
    EXPECT_EQ(dates, (QStringList{QStringLiteral("2024-02-01"), QStringLiteral("2024-01-10"),
                                  QStringLiteral("2024-01-02")}));
    EXPECT_TRUE(map.directories.at(QStringLiteral("2024-02-01")).empty());

    QStringList names;
    for (const auto &[name, data] : map.directories.at(QStringLiteral("2024-01-02")))
        names << name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(StoreScan, NamesWithSpacesQuotesAndLineBreaksSurvive) {
    const QString odd = QStringLiteral("it's \"odd\"\nname");
    const MarkerLock analysis =
        MarkerLock::acquire(makeExport(QStringLiteral("2024-01-02"), odd, {QStringLiteral(".2")}),
                            QStringLiteral(".2"), MarkerLock::Mode::shared);
    const DirectoryMap map = scan();
    const auto &exports = map.directories.at(QStringLiteral("2024-01-02"));
    ASSERT_TRUE(exports.contains(odd));
    EXPECT_EQ(exports.at(odd).state, ProcessingState::processingAnalysis);
}

TEST_F(StoreScan, ARootThatCannotBeListedFails) {
    EXPECT_THROW(DirectoryService(root() + QStringLiteral("/missing")).getPatientDirectories(),
                 FileSystemError);
}

TEST(DirectoryServiceErrors, MarkReadAndClearRoundTrip) {
    QTemporaryDir dir;
    const QString exportDir = dir.filePath(QStringLiteral("data/2024-01-02/new export"));
    const DirectoryService service(exportDir);
    EXPECT_EQ(service.readDirectoryErrorLog(exportDir), std::nullopt);

    service.markDirectoryAsError(QStringLiteral("first"));
    service.markDirectoryAsError(QStringLiteral("boom ✓"));
    EXPECT_EQ(service.readDirectoryErrorLog(exportDir), QStringLiteral("boom ✓"));
    EXPECT_EQ(test::readFile(exportDir + QStringLiteral("/Error_log.txt")),
              QStringLiteral("boom ✓").toUtf8())
        << "exactly the text, no line end added";

    service.clearDirectoryError();
    EXPECT_EQ(service.readDirectoryErrorLog(exportDir), std::nullopt);
    EXPECT_TRUE(test::entriesOf(exportDir).isEmpty());
    service.clearDirectoryError(); // nothing left to clear is fine
}

} // namespace
} // namespace qorvin
