#include "jobs/util/sd_cards.h"

#include "core/app_paths.h"
#include "support/test_support.h"
#include "support/tools_on_path.h"

#include <QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

#include <algorithm>

namespace qorvin {
namespace {

using test::entriesOf;
using test::readFile;
using test::writeFile;

class CardCopy : public ::testing::Test {
protected:
    void SetUp() override {
        mount = media.path() + QStringLiteral("/NO NAME \"it's\"\nq");
        test::makeDir(mount);
        card = SdCardInfo{QStringLiteral("0E23-1A2B"), QStringLiteral("31.9 GB"),
                          QStringLiteral("NO NAME \"it's\"\nq"), mount, 0};
    }

    RsyncResponse copy() {
        return QCoro::waitFor(copyQorvinFilesToLocalStorage(
            card, [this](int percentage) { reports.push_back(percentage); }));
    }

    // A fake rsync that writes its arguments, NUL-separated, next to itself, then runs `body`.
    void fakeRsync(const QByteArray &body) {
        tools = std::make_unique<test::ToolsOnPath>();
        tools->addScript(QStringLiteral("rsync"),
                         "#!/bin/sh\nfor a; do printf '%s\\0' \"$a\"; done > " +
                             test::shellQuoted(tools->path() + QStringLiteral("/args")) +
                             "\nfor a; do dest=$a; done\n" + body + "\n");
    }
    QStringList fakeRsyncArguments() const {
        QStringList arguments = QString::fromUtf8(readFile(tools->path() + QStringLiteral("/args")))
                                    .split(QChar(u'\0'));
        arguments.removeLast();
        return arguments;
    }

    QTemporaryDir media;
    QString mount;
    SdCardInfo card;
    std::vector<int> reports;
    std::unique_ptr<test::ToolsOnPath> tools;
};

TEST_F(CardCopy, MovesTheRecordingsIntoAStagingDirectoryOfItsOwn) {
    const QStringList recordings{"a b.lmr", "c\"q'.lmr", "z\nnl.lmr"};
    for (const QString &name : recordings)
        writeFile(mount + u'/' + name, name.toUtf8().repeated(1000));
    for (const char *other : {"b.LMR", ".a b.lmr", "notes.txt", "sub/d.lmr"})
        writeFile(mount + u'/' + QLatin1String(other), "keep");

    const RsyncResponse first = copy();
    ASSERT_TRUE(first.isSuccess) << first.outputDir.toStdString();
    EXPECT_FALSE(first.exitCode);
    EXPECT_FALSE(first.startError);
    const QString parent = AppPaths::stagingRoot() + QStringLiteral("/0E23-1A2B");
    ASSERT_EQ(QFileInfo(first.outputDir).absolutePath(), parent);
    const QUuid uuid(QFileInfo(first.outputDir).fileName());
    EXPECT_EQ(uuid.version(), QUuid::Time);
    EXPECT_EQ(QFileInfo(first.outputDir).fileName(), uuid.toString(QUuid::WithoutBraces));

    // The card's identity goes with its recordings, for the export's manifest.
    EXPECT_EQ(entriesOf(first.outputDir), QStringList{".qorvin-card.json"} + recordings);
    for (const QString &name : recordings)
        EXPECT_EQ(readFile(first.outputDir + u'/' + name), name.toUtf8().repeated(1000));
    EXPECT_EQ(entriesOf(mount), (QStringList{".a b.lmr", "b.LMR", "notes.txt", "sub"}));

    // Every copy gets its own directory; with nothing left, rsync refuses the pattern it gets.
    const RsyncResponse second = copy();
    EXPECT_FALSE(second.isSuccess);
    EXPECT_EQ(second.exitCode, 23);
    EXPECT_NE(second.outputDir, first.outputDir);
    EXPECT_TRUE(QFileInfo(second.outputDir).isDir());
    EXPECT_EQ(entriesOf(second.outputDir), QStringList{".qorvin-card.json"});
    EXPECT_EQ(entriesOf(mount).size(), 4);
}

TEST_F(CardCopy, RsyncGetsTheRecordingsInNameOrderAsSeparateArguments) {
    fakeRsync("exit 0");
    for (const char *name : {"z\nnl.lmr", "c\"q'.lmr", "a b.lmr", "b.LMR", ".x.lmr"})
        writeFile(mount + u'/' + QString::fromUtf8(name), "x");
    const RsyncResponse response = copy();
    EXPECT_EQ(fakeRsyncArguments(),
              (QStringList{"-h", "--stats", "--remove-source-files", mount + "/a b.lmr",
                           mount + "/c\"q'.lmr", mount + "/z\nnl.lmr", response.outputDir}));

    for (const QString &name : entriesOf(mount))
        QFile::remove(mount + u'/' + name);
    const RsyncResponse empty = copy();
    EXPECT_EQ(fakeRsyncArguments(), (QStringList{"-h", "--stats", "--remove-source-files",
                                                 mount + "/*.lmr", empty.outputDir}));
}

TEST_F(CardCopy, ProgressIsTheShareOfTheRecordingsInTheStagingDirectory) {
    // 250 of 1000 bytes arrive as rsync's hidden temporary file, then rsync takes a while
    // (long enough for several reports on a busy machine).
    fakeRsync("head -c 250 /dev/zero > \"$dest/.a.lmr.Xy12\"\nsleep 2");
    writeFile(mount + QStringLiteral("/a.lmr"), QByteArray(500, 'a'));
    writeFile(mount + QStringLiteral("/b.lmr"), QByteArray(500, 'b'));
    ASSERT_TRUE(copy().isSuccess);
    // A report before the slow-starting fake wrote anything says 0.
    EXPECT_NE(std::count(reports.begin(), reports.end(), 25), 0);
    for (int percentage : reports)
        EXPECT_TRUE(percentage == 0 || percentage == 25) << percentage;

    // Nothing is reported once the copy has ended.
    const std::size_t reported = reports.size();
    QTest::qWait(600);
    EXPECT_EQ(reports.size(), reported);
}

TEST_F(CardCopy, EmptyRecordingsReportFull) {
    fakeRsync("sleep 0.6");
    writeFile(mount + QStringLiteral("/a.lmr"), QByteArray());
    ASSERT_TRUE(copy().isSuccess);
    ASSERT_FALSE(reports.empty());
    for (int percentage : reports)
        EXPECT_EQ(percentage, 100);
}

TEST_F(CardCopy, ProgressArithmetic) {
    const std::vector<std::tuple<qint64, qint64, int>> cases{
        {250, 1000, 25}, {0, 1000, 0},      {5, 1000, 1}, // 0.5 rounds up
        {4, 1000, 0},    {1500, 1000, 100}, {0, 0, 100},  {7, 0, 100},
    };
    for (const auto &[copied, total, percentage] : cases)
        EXPECT_EQ(copyProgress(copied, total), percentage) << copied << "/" << total;
}

TEST_F(CardCopy, ACardWhoseUuidOrMountPointCannotBeUsedIsNotCopied) {
    fakeRsync("exit 0");
    writeFile(mount + QStringLiteral("/a.lmr"), "x");
    const QStringList stagedBefore = entriesOf(AppPaths::stagingRoot());
    for (const auto &[uuid, mountPoint] :
         std::vector<std::pair<QString, QString>>{{"../../x", mount},
                                                  {"..", mount},
                                                  {"", mount},
                                                  {"0E23", "relative/card"},
                                                  {"0E23", "--rsh=sh"}}) {
        card.volumeUuid = uuid;
        card.mountPoint = mountPoint;
        const RsyncResponse response = copy();
        EXPECT_FALSE(response.isSuccess);
        EXPECT_TRUE(response.startError) << uuid.toStdString() << mountPoint.toStdString();
    }
    EXPECT_FALSE(QFile::exists(tools->path() + QStringLiteral("/args")));
    EXPECT_EQ(entriesOf(AppPaths::stagingRoot()), stagedBefore);
    EXPECT_FALSE(QFileInfo::exists(AppPaths::stagingRoot() + QStringLiteral("/../../x")));
    EXPECT_EQ(entriesOf(mount), QStringList{"a.lmr"});
}

} // namespace
} // namespace qorvin
