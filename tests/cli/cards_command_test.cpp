/*
 * Runs the cards commands against a pretend SD card: a directory in an isolated home that a fake
 * lsblk reports as the volume 0E23-1A2B. The tests put recordings into that directory, run the
 * command and compare its exit code and output with what is left on the card. A copy moves the
 * recordings from the card into a new staging directory, and with an import on into an export that
 * is then analysed. Failures are provoked by changing what lsblk prints, hiding it, or putting a
 * script in place of rsync, and these replacements have to be made before the command runs.
 */
#include "support/card_fixtures.h"
#include "support/lmr_fixture.h"
#include "support/test_support.h"
#include "support/tools_on_path.h"

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using test::entriesOf;
using test::runCli;

// The fake lsblk is built from tools, so tools has to be declared before it.
class CardsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The mount point holds a tab and a line break, the two characters that separate columns
        // and rows in the text listing, so a listing that did not escape them would fall apart.
        card = home.path() + QStringLiteral("/media/MY\tCARD\n2");
        test::makeDir(card);
        lsblk.setOutput(test::lsblkCardsJson(card, {}, {}));
    }
    // The payload is 1,600,000 bytes. Two such files are expected to come to 3,200,064 bytes, so
    // the header adds 32 bytes to each.
    void addRecording(const QString &name, qint64 cpuid) {
        test::writeFile(card + u'/' + name,
                        test::lmrFile({.cpuid = cpuid}, QByteArray(1'600'000, 'p')));
    }
    // The directory named after the volume. Each copy gets a directory of its own below it.
    QString stagingParent() const {
        return home.path() + QStringLiteral("/.local/share/Qorvin/Qorvin Researcher/qorvinFiles/"
                                            "0E23-1A2B");
    }

    test::IsolatedHome home;
    test::ToolsOnPath tools;
    test::FakeLsblk lsblk{tools};
    QString card;
};

TEST_F(CardsCommand, ListsTheCardsWithTheirRecordingsSize) {
    addRecording(QStringLiteral("a.lmr"), 1);
    addRecording(QStringLiteral("b.lmr"), 1);

    const test::CliResult text = runCli({"cards"}, home);
    ASSERT_EQ(text.exitCode, 0) << text.stdErr.toStdString();
    QString escapedMount = card;
    escapedMount.replace(u'\t', QStringLiteral("\\t")).replace(u'\n', QStringLiteral("\\n"));
    // The columns are separated by tabs. The size of the recordings appears twice, as 3200064
    // bytes and as 0.003 GB, rounded to three decimals.
    EXPECT_EQ(text.stdOut, "MY CARD\t" + escapedMount + "\t0E23-1A2B\t31.9 GB\t3200064\t0.003\n");

    const test::CliResult json = runCli({"cards", "--json"}, home);
    ASSERT_EQ(json.exitCode, 0);
    const QJsonArray cards = QJsonDocument::fromJson(json.stdOut.toUtf8()).array();
    ASSERT_EQ(cards.size(), 1);
    const QJsonObject first = cards.first().toObject();
    // JSON has its own escaping, so the mount point comes back here with its real tab and line
    // break, unlike in the text listing.
    EXPECT_EQ(first["mountPoint"].toString(), card);
    EXPECT_EQ(first["volumeUuid"].toString(), "0E23-1A2B");
    EXPECT_EQ(first["recordingsSize"].toInteger(), 3200064);
    EXPECT_EQ(first["recordingsSizeGb"].toString(), "0.003");
    EXPECT_EQ(first["diskSize"].toString(), "31.9 GB");
}

TEST_F(CardsCommand, AToolThatFailsListsNothing) {
    // The first case fails by its exit status. The second exits with 0 but prints something that
    // is not JSON, so the status alone must not be taken as success.
    for (const auto &[output, status] : std::vector<std::pair<QByteArray, int>>{
             {"lsblk: failed to access sysfs directory: /sys/dev/block", 32},
             {"\x89PNG garbage", 0}}) {
        lsblk.setOutput(output, status);
        const test::CliResult text = runCli({"cards"}, home);
        EXPECT_EQ(text.exitCode, 1);
        EXPECT_TRUE(text.stdOut.isEmpty());
        EXPECT_TRUE(text.stdErr.contains("could not be listed")) << text.stdErr.toStdString();
        // A script asking for JSON gets the failure as the error event, not an empty list.
        const test::CliResult json = runCli({"cards", "--json"}, home);
        EXPECT_EQ(json.exitCode, 1);
        EXPECT_TRUE(json.stdOut.contains("\"event\":\"error\"")) << json.stdOut.toStdString();
        EXPECT_TRUE(json.stdOut.contains("could not be listed")) << json.stdOut.toStdString();
    }
    // Stays hidden for the rest of the test, so it comes last. A missing tool is a failure too,
    // not an empty list of cards.
    tools.hide(QStringLiteral("lsblk"));
    EXPECT_EQ(runCli({"cards"}, home).exitCode, 1);
}

TEST_F(CardsCommand, CopyEmptiesTheCardIntoAStagingDirectory) {
    // The two recordings carry different CPU ids and are still taken in one copy.
    addRecording(QStringLiteral("a.lmr"), 0x5EADBEEF00000000);
    addRecording(QStringLiteral("b.lmr"), 1);

    const test::CliResult result = runCli({"cards", "copy", "0E23-1A2B"}, home);
    ASSERT_EQ(result.exitCode, 0) << result.stdErr.toStdString();
    // The name of the staging directory is not known beforehand, so it is read from the disk and
    // then compared with the one the command prints.
    const QStringList staged = entriesOf(stagingParent());
    ASSERT_EQ(staged.size(), 1);
    const QString staging = stagingParent() + u'/' + staged.first();
    EXPECT_TRUE(result.stdOut.startsWith("Copying the card's recordings ...\n"))
        << result.stdOut.toStdString();
    EXPECT_TRUE(result.stdOut.endsWith("staging: " + staging + "\n"))
        << result.stdOut.toStdString();
    // The hidden JSON file is added by the copy and was not on the card.
    EXPECT_EQ(entriesOf(staging), (QStringList{".qorvin-card.json", "a.lmr", "b.lmr"}));
    EXPECT_TRUE(entriesOf(card).isEmpty());

    // Now the card holds nothing to copy.
    const test::CliResult again = runCli({"cards", "copy", "0E23-1A2B"}, home);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.stdErr.contains("No .lmr files found")) << again.stdErr.toStdString();
}

TEST_F(CardsCommand, CopyWithImportEndsInAnAnalysedExport) {
    addRecording(QStringLiteral("a.lmr"), 0x5EADBEEF00000000);
    addRecording(QStringLiteral("b.lmr"), 1);
    // Exports are stored under the data root by day and then by name. The quotes in the name must
    // reach the directory unchanged.
    const QString exportDir = home.dataRoot() + u'/' +
                              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                              QStringLiteral("/P \"01\"");

    const test::CliResult result =
        runCli({"cards", "copy", "--import", "P \"01\"", "0E23-1A2B"}, home);
    ASSERT_EQ(result.exitCode, 0) << result.stdErr.toStdString() << result.stdOut.toStdString();
    EXPECT_TRUE(result.stdOut.contains("Importing recordings: done in "));
    EXPECT_TRUE(result.stdOut.contains("Analysing: done in "));
    EXPECT_TRUE(result.stdOut.contains("export: " + exportDir + "\n"));
    // The reports come from the analysis. The card file of the staging directory is not carried
    // into the export.
    EXPECT_EQ(entriesOf(exportDir), (QStringList{".qorvin-manifest.json", "a.lmr", "b.lmr",
                                                 "report.csv", "report.json"}));
    EXPECT_TRUE(entriesOf(card).isEmpty());
    // The extraction took the staging directory's recordings and removed it.
    EXPECT_TRUE(entriesOf(stagingParent()).isEmpty());
}

TEST_F(CardsCommand, ImportNamesThatAreNotOneDirectoryAreRefusedBeforeTheCopy) {
    addRecording(QStringLiteral("a.lmr"), 1);
    // Empty, blank, the parent directory, and one name with each kind of slash: none of them names
    // a single directory below the day's.
    for (const QString &name :
         {QString(), QString("  "), QString(".."), QString("a/b"), QString("a\\b")}) {
        const test::CliResult result =
            runCli({"cards", "copy", "0E23-1A2B", "--import", name}, home);
        EXPECT_EQ(result.exitCode, 2) << name.toStdString();
        EXPECT_TRUE(result.stdErr.contains("export name")) << result.stdErr.toStdString();
    }
    EXPECT_EQ(entriesOf(card), QStringList{"a.lmr"});
    // Together with the untouched card this shows that the name is checked before anything is
    // created or moved.
    EXPECT_FALSE(QFile::exists(stagingParent()));
}

TEST_F(CardsCommand, CopyFailuresExitOneWithTheReason) {
    addRecording(QStringLiteral("a.lmr"), 1);
    // Replaces rsync with a script that moves nothing and exits with 12, which the command reports
    // as a full disk.
    tools.addScript(QStringLiteral("rsync"), "#!/bin/sh\nexit 12\n");
    const test::CliResult full = runCli({"cards", "copy", "0E23-1A2B"}, home);
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_TRUE(full.stdOut.contains("Not enough disk space.\n")) << full.stdOut.toStdString();
    EXPECT_TRUE(full.stdOut.contains("Copying the card's recordings: failed after "));
    EXPECT_TRUE(full.stdErr.contains("Not enough disk space.")) << full.stdErr.toStdString();
    EXPECT_EQ(entriesOf(card), QStringList{"a.lmr"});
    EXPECT_FALSE(full.stdOut.contains("staging: ")) << "nothing was moved";

    // The failing rsync is still in place, so the 2 shows that the volume is looked up before any
    // copy starts.
    const test::CliResult unknown = runCli({"cards", "copy", "FFFF-0000"}, home);
    EXPECT_EQ(unknown.exitCode, 2) << "an input that does not exist";
    EXPECT_TRUE(unknown.stdErr.contains("No SD card with volume UUID FFFF-0000"));
}

// rsync emptied the card but the header was refused: the recordings wait in the staging
// directory, which the command names and `qorvin staging` lists.
TEST_F(CardsCommand, ARefusedHeaderStillNamesWhereTheRecordingsWent) {
    // Too short to hold a header.
    test::writeFile(card + "/a.lmr", "abc");
    // The command fails, but unlike the failed rsync above it still prints the staging line,
    // because the recordings have already left the card.
    const test::CliResult result = runCli({"cards", "copy", "0E23-1A2B"}, home);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(entriesOf(card).isEmpty());
    const QStringList staged = entriesOf(stagingParent());
    ASSERT_EQ(staged.size(), 1);
    const QString staging = stagingParent() + u'/' + staged.first();
    EXPECT_TRUE(result.stdOut.contains("staging: " + staging + "\n"))
        << result.stdOut.toStdString();
    EXPECT_TRUE(runCli({"staging"}, home).stdOut.startsWith(staging + "\t0E23-1A2B\t"));
}

TEST_F(CardsCommand, UsageErrors) {
    // In turn: no volume, two volumes, an unknown subcommand, an option that copy does not take,
    // and an import without its name.
    for (const QStringList &arguments :
         {QStringList{"cards", "copy"}, QStringList{"cards", "copy", "a", "b"},
          QStringList{"cards", "list"}, QStringList{"cards", "copy", "a", "--json"},
          QStringList{"cards", "copy", "a", "--import"}})
        EXPECT_EQ(runCli(arguments, home).exitCode, 2) << arguments.join(' ').toStdString();
}

} // namespace
} // namespace qorvin
