/*
 * Drives the import, analyze, download, exports and settings commands from start to finish, each
 * as its own program run inside an isolated home. State passes from one run to the next only
 * through that home: an import creates a dated export folder, and later commands work on the
 * folder or list it. The tests compare exact folder listings, so a stray marker, a leftover or a
 * missing report fails them. Exit code 2 stands for wrong usage or an input that does not exist, 1
 * for work that was started on valid arguments and failed.
 */
#include "support/job_test_support.h"
#include "support/lmr_fixture.h"
#include "support/test_support.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using test::entriesOf;
using test::readFile;
using test::runCli;
using test::writeFile;

// A version 3 recording with a seven-byte payload. Tests compare files with it byte for byte to
// show that a copy is complete or a source untouched.
const QByteArray kRecording = test::lmrFile({"LMR1", 3, 0, 0x0EDCBA9876543210LL, 0}, "payload");

// Googletest builds a new fixture for each TEST_F, so each test starts with an empty home, and
// exports or settings do not carry over between tests.
class PipelineCommandsTest : public ::testing::Test {
protected:
    // Exports are grouped by day, as in <data root>/2030-01-31/P. The local date is read again at
    // each call, so the path is that of the day on which the call is made.
    QString exportDir(const QString &name) const {
        return home.dataRoot() + "/" + QDate::currentDate().toString("yyyy-MM-dd") + "/" + name;
    }
    test::IsolatedHome home;
};

// A name becomes one folder below today's date, so separators of either kind, dot names and
// absolute paths are refused; "../up" would otherwise leave the day's folder. The empty name is in
// both loops, so its message has to contain both phrases.
TEST_F(PipelineCommandsTest, NamesThatAreNotOneDirectoryAreRefusedBeforeAnythingIsWritten) {
    writeFile(home.path() + "/in/a.lmr", kRecording);
    for (const QString &name : {QString(), QString("."), QString(".."), QString("a/b"),
                                QString("../up"), QString("a\\b"), QString("/abs")}) {
        const test::CliResult result = runCli({"import", name, home.path() + "/in/a.lmr"}, home);
        EXPECT_EQ(result.exitCode, 2) << name.toStdString();
        EXPECT_TRUE(result.stdErr.contains("export name")) << result.stdErr.toStdString();
    }
    // No name at all, or blanks only: the window's own words.
    for (const QString &name : {QString(), QString("   "), QString("\t")}) {
        const test::CliResult result = runCli({"import", name, home.path() + "/in/a.lmr"}, home);
        EXPECT_EQ(result.exitCode, 2) << name.toStdString();
        EXPECT_TRUE(result.stdErr.contains("Please provide a name")) << result.stdErr.toStdString();
    }
    // Even the data root is missing, which shows that the name is checked before any folder is
    // made.
    EXPECT_FALSE(QFile::exists(home.dataRoot()));
    EXPECT_EQ(readFile(home.path() + "/in/a.lmr"), kRecording);
}

// Import needs a name and exactly one kind of source: files, --zip or --dir. The list covers no
// source, an option without its value, two kinds at once, and too few or too many paths for the
// other commands.
TEST_F(PipelineCommandsTest, UsageErrors) {
    for (const QStringList &arguments :
         {QStringList{"import"}, QStringList{"import", "P"}, QStringList{"import", "P", "--zip"},
          QStringList{"import", "P", "--zip", "a.zip", "--dir", "d"},
          QStringList{"import", "P", "--dir", "d", "file.lmr"}, QStringList{"analyze"},
          QStringList{"download", "a", "b"}}) {
        EXPECT_EQ(runCli(arguments, home).exitCode, 2) << arguments.join(' ').toStdString();
    }
    EXPECT_FALSE(QFile::exists(home.dataRoot()));
}

// Follows one import through both stages, first as text and then as JSON lines. A file that is not
// a recording is kept in the export as well, and report.csv and report.json are what the analysis
// adds.
TEST_F(PipelineCommandsTest, ImportOfDroppedFilesRunsTheAnalysis) {
    writeFile(home.path() + "/in/a.lmr", kRecording);
    writeFile(home.path() + "/in/notes.txt", "n");
    const test::CliResult result =
        runCli({"import", "P 01", home.path() + "/in/a.lmr", home.path() + "/in/notes.txt"}, home);
    ASSERT_EQ(result.exitCode, 0) << result.stdErr.toStdString();
    // Piped: one line per stage edge, then what was done and where.
    const QStringList lines = result.stdOut.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << result.stdOut.toStdString();
    EXPECT_EQ(lines[0], "Importing recordings ...");
    EXPECT_TRUE(lines[1].startsWith("Importing recordings: done in "));
    EXPECT_EQ(lines[2], "Analysing ...");
    EXPECT_TRUE(lines[3].startsWith("Analysing: done in "));
    EXPECT_TRUE(lines[4].startsWith("Imported and analysed into " + exportDir("P 01") + " in "));
    EXPECT_EQ(lines[5], "export: " + exportDir("P 01"));
    // A carriage return would mean progress redrawn in place, which suits a terminal but not a
    // pipe.
    EXPECT_FALSE(result.stdOut.contains('\r'));
    EXPECT_EQ(
        entriesOf(exportDir("P 01")),
        (QStringList{".qorvin-manifest.json", "a.lmr", "notes.txt", "report.csv", "report.json"}));

    // For a script: one JSON object per line, the last one the result.
    writeFile(home.path() + "/in/b.lmr", kRecording);
    const test::CliResult json =
        runCli({"import", "P 02", home.path() + "/in/b.lmr", "--json"}, home);
    ASSERT_EQ(json.exitCode, 0) << json.stdErr.toStdString();
    QList<QJsonObject> events;
    for (const QString &line : json.stdOut.split('\n', Qt::SkipEmptyParts))
        events << QJsonDocument::fromJson(line.toUtf8()).object();
    // Four stage events, a start and an end for both import and analysis, plus the result make
    // five. Progress events come on top, so only a lower bound is fixed.
    ASSERT_GE(events.size(), 5) << json.stdOut.toStdString();
    EXPECT_EQ(events.first(),
              (QJsonObject{{"event", "stage"}, {"stage", "import"}, {"status", "started"}}));
    QStringList kinds;
    for (const QJsonObject &event : events)
        kinds << event["event"].toString();
    EXPECT_EQ(kinds.filter("stage").size(), 4) << kinds.join(' ').toStdString();
    const QJsonObject last = events.last();
    EXPECT_EQ(last["event"].toString(), "result");
    EXPECT_TRUE(last["ok"].toBool());
    EXPECT_EQ(last["exportDir"].toString(), exportDir("P 02"));
    // Searching from the back finds the last progress event of the import. There done has to equal
    // total, and total counts the bytes of the one recording rather than files.
    const QJsonObject lastProgress =
        *std::find_if(events.rbegin(), events.rend(), [](const QJsonObject &e) {
            return e["event"] == "progress" && e["stage"] == "import";
        });
    EXPECT_EQ(lastProgress["done"], lastProgress["total"]);
    EXPECT_EQ(lastProgress["unit"].toString(), "bytes");
    EXPECT_EQ(lastProgress["total"].toInteger(), kRecording.size());
}

// The two other sources, both without analysis, so no reports are listed. From the archive only
// the top-level a.lmr arrives; in/b.lmr, which sits in a folder, is left out.
TEST_F(PipelineCommandsTest, ImportFromArchiveAndStagingDirectory) {
    test::writeZip(home.path() + "/drop.zip", {{"a.lmr", kRecording, true}, {"in/b.lmr", "b"}});
    test::CliResult result =
        runCli({"import", "Z", "--zip", home.path() + "/drop.zip", "--no-analysis"}, home);
    ASSERT_EQ(result.exitCode, 0) << result.stdErr.toStdString();
    EXPECT_FALSE(result.stdOut.contains("analysis:"));
    EXPECT_EQ(entriesOf(exportDir("Z")), (QStringList{".qorvin-manifest.json", "a.lmr"}));

    const QString staging = home.path() + "/staging";
    writeFile(staging + "/1.lmr", kRecording);
    result = runCli({"import", "S", "--dir", staging, "--no-analysis"}, home);
    ASSERT_EQ(result.exitCode, 0) << result.stdErr.toStdString();
    EXPECT_EQ(entriesOf(exportDir("S")), (QStringList{".qorvin-manifest.json", "1.lmr"}));
    // Importing with --dir uses up the staging folder: it is gone once the import has succeeded.
    EXPECT_FALSE(QFile::exists(staging));
}

// A name used today adds to that export, said before and in the result; a file that differs
// from one already there fails this import alone and leaves the export as it was.
TEST_F(PipelineCommandsTest, ImportUnderANameUsedTodayAddsToThatExportOrIsRefusedAlone) {
    writeFile(home.path() + "/in/a.lmr", kRecording);
    const test::CliResult first =
        runCli({"import", "P", home.path() + "/in/a.lmr", "--no-analysis"}, home);
    ASSERT_EQ(first.exitCode, 0) << first.stdErr.toStdString();
    EXPECT_FALSE(first.stdErr.contains("exists already"));

    writeFile(home.path() + "/more/b.lmr", kRecording);
    const test::CliResult added =
        runCli({"import", "P", home.path() + "/more/b.lmr", "--no-analysis", "--json"}, home);
    ASSERT_EQ(added.exitCode, 0) << added.stdErr.toStdString();
    // The notice goes to standard error, so standard output stays pure JSON lines and its last
    // line can still be parsed as the result.
    EXPECT_TRUE(added.stdErr.contains("export " + exportDir("P") +
                                      " exists already; the files are added to it"))
        << added.stdErr.toStdString();
    const QJsonObject result =
        QJsonDocument::fromJson(added.stdOut.split('\n', Qt::SkipEmptyParts).last().toUtf8())
            .object();
    EXPECT_EQ(result["event"].toString(), "result");
    EXPECT_TRUE(result["addedToExisting"].toBool());
    const QStringList merged = entriesOf(exportDir("P"));
    EXPECT_EQ(merged, (QStringList{".qorvin-manifest.json", "a.lmr", "b.lmr"}));

    // Same name, but ten bytes longer than the a.lmr already in the export. The header is
    // identical, so the difference lies in the content after it.
    writeFile(home.path() + "/other/a.lmr", kRecording + "other card");
    const test::CliResult refused =
        runCli({"import", "P", home.path() + "/other/a.lmr", "--no-analysis"}, home);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.stdErr.contains("already holds different files of the same name: a.lmr"))
        << refused.stdErr.toStdString();
    // The listing is the same as before, so the refusal left neither a failure marker nor an error
    // log in an export that was good, and the exports command does not call it failed.
    EXPECT_EQ(entriesOf(exportDir("P")), merged);
    EXPECT_EQ(readFile(exportDir("P") + "/a.lmr"), kRecording);
    EXPECT_FALSE(runCli({"exports"}, home).stdOut.contains("P\tFailed"));
}

// The archive exists, so the arguments are accepted and the failure comes while reading it: exit
// code 1, not 2. The export folder stays, holding .4 and Error_log.txt instead of a manifest, and
// the exports command lists it as failed.
TEST_F(PipelineCommandsTest, FailedImportExitsOneAndMarksTheExport) {
    writeFile(home.path() + "/drop.zip", "not a zip");
    const test::CliResult result =
        runCli({"import", "Bad", "--zip", home.path() + "/drop.zip"}, home);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.stdErr.contains("Cannot read archive")) << result.stdErr.toStdString();
    EXPECT_FALSE(result.stdOut.contains("Analysing"));
    EXPECT_EQ(entriesOf(exportDir("Bad")), (QStringList{".4", "Error_log.txt"}));
    EXPECT_TRUE(runCli({"exports"}, home).stdOut.contains("Bad\tFailed"));
}

TEST_F(PipelineCommandsTest, AnalyzeRetriesAndDownloadCopies) {
    writeFile(home.path() + "/in/a.lmr", kRecording);
    ASSERT_EQ(runCli({"import", "P", home.path() + "/in/a.lmr", "--no-analysis"}, home).exitCode,
              0);
    // Puts the two files of a failed export in place by hand, so the retry can be tested without
    // having to make an analysis fail.
    writeFile(exportDir("P") + "/.4");
    writeFile(exportDir("P") + "/Error_log.txt", "old");

    test::CliResult result = runCli({"analyze", exportDir("P")}, home);
    ASSERT_EQ(result.exitCode, 0) << result.stdErr.toStdString();
    // A successful retry removes both the marker and the old log, and adds the reports next to the
    // recording.
    EXPECT_EQ(entriesOf(exportDir("P")),
              (QStringList{".qorvin-manifest.json", "a.lmr", "report.csv", "report.json"}));

    result = runCli({"download", exportDir("P")}, home);
    ASSERT_EQ(result.exitCode, 0) << result.stdErr.toStdString();
    EXPECT_EQ(entriesOf(home.path() + "/Downloads/output_P"),
              (QStringList{".qorvin-manifest.json", "a.lmr", "report.csv", "report.json"}));

    // The setting is written by one program run and read by the next, so this also shows that it
    // is stored in the home.
    const QString chosen = home.path() + "/chosen folder";
    ASSERT_EQ(runCli({"settings", "set", "downloads", chosen}, home).exitCode, 0);
    // The trailing slash must not change the name of the copy: it is still output_P, not output_
    // with nothing after it.
    result = runCli({"download", exportDir("P") + "/"}, home);
    ASSERT_EQ(result.exitCode, 0) << result.stdErr.toStdString();
    EXPECT_TRUE(result.stdOut.contains("output: " + chosen + "/output_P"));
    EXPECT_EQ(readFile(chosen + "/output_P/a.lmr"), kRecording);
}

// Both commands take an existing export. A mistyped path must be reported, not turned into a new
// empty folder, and download must not create its target folder first either.
TEST_F(PipelineCommandsTest, MissingExportsAreNotCreated) {
    for (const char *command : {"analyze", "download"}) {
        const test::CliResult result = runCli({command, home.path() + "/no export"}, home);
        EXPECT_EQ(result.exitCode, 2) << "an input that does not exist";
        EXPECT_TRUE(result.stdErr.contains("Not an export directory"));
    }
    EXPECT_FALSE(QFile::exists(home.path() + "/no export"));
    EXPECT_FALSE(QFile::exists(home.path() + "/Downloads"));
}

// A source that is not there is named, exits as wrong usage and leaves no export behind.
TEST_F(PipelineCommandsTest, MissingImportSourcesAreNamedAndCreateNoExport) {
    writeFile(home.path() + "/in/a.lmr", kRecording);
    const QString absent = home.path() + "/in/absent";
    // The path at fault is the last argument in each case, which lets the loop check that the
    // message names it. In the first case a good file comes before the absent one, and still
    // nothing may be imported.
    const struct {
        const char *what;
        QStringList arguments;
    } cases[] = {
        {"a file", {"import", "P", home.path() + "/in/a.lmr", absent + ".lmr"}},
        {"a folder", {"import", "P", "--dir", absent}},
        {"a file for a folder", {"import", "P", "--dir", home.path() + "/in/a.lmr"}},
        {"an archive", {"import", "P", "--zip", absent + ".zip"}},
    };
    for (const auto &c : cases) {
        const test::CliResult result = runCli(c.arguments, home);
        EXPECT_EQ(result.exitCode, 2) << c.what;
        EXPECT_TRUE(result.stdErr.contains(c.arguments.last())) << result.stdErr.toStdString();
    }
    // Sources are checked before the export folder is made, so one bad source leaves no
    // half-filled export.
    EXPECT_FALSE(QFile::exists(home.dataRoot()));
    EXPECT_EQ(readFile(home.path() + "/in/a.lmr"), kRecording);
}

// Uses an ordinary file as the downloads folder, since no directory can be created beneath a file,
// whatever the user's permissions. The setting itself is accepted; the error appears only when
// download tries to use it, and the file must keep its content.
TEST_F(PipelineCommandsTest, DownloadIntoAnUnwritableFolderFails) {
    writeFile(home.path() + "/in/a.lmr", kRecording);
    ASSERT_EQ(runCli({"import", "P", home.path() + "/in/a.lmr", "--no-analysis"}, home).exitCode,
              0);
    writeFile(home.path() + "/a file", "x");
    ASSERT_EQ(runCli({"settings", "set", "downloads", home.path() + "/a file"}, home).exitCode, 0);
    const test::CliResult result = runCli({"download", exportDir("P")}, home);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.stdErr.contains("Cannot create directory")) << result.stdErr.toStdString();
    EXPECT_EQ(readFile(home.path() + "/a file"), "x");
}

} // namespace
} // namespace qorvin
