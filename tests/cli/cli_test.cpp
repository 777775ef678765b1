// The qorvin command as scripts see it: real child processes in a home of their own.
#include "files/marker_lock.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using test::CliResult;
using test::IsolatedHome;
using test::makeDir;
using test::runCli;
using test::writeFile;

// Every test gets a new fixture and with it an empty home, so no settings or exports carry over.
// The tests lay out files there directly and let the command find them.
class Cli : public ::testing::Test {
protected:
    // Creates an export under the data root by date and name, and returns its path. The files are
    // empty, as the status of an export lies in the names of its marker files; only Error_log.txt
    // gets content.
    QString makeExport(const QString &date, const QString &name, const QStringList &files,
                       const QByteArray &log = {}) {
        const QString path = home.dataRoot() + u'/' + date + u'/' + name;
        makeDir(path);
        for (const QString &file : files)
            writeFile(path + u'/' + file, file == u"Error_log.txt" ? log : QByteArray());
        return path;
    }
    IsolatedHome home;
};

// Without the organisation's configuration the commands that would reach a server stop at once,
// naming the file and the command that checks it.
TEST_F(Cli, CommandsThatReachAServerStopWithoutAConfiguration) {
    // Never created, whereas the second file exists but names the server only in a comment. Both
    // have to count as having no configuration.
    const QString absent = home.path() + QStringLiteral("/absent.env");
    const QString commented = home.path() + QStringLiteral("/commented.env");
    writeFile(commented, "# BASEURL_GRAPHQL=https://fhir.example.org/graphql\n");
    const QList<QStringList> commands{
        {QStringLiteral("login")},
        {QStringLiteral("whoami")},
        {QStringLiteral("logout")},
        {QStringLiteral("fhir"), QStringLiteral("devices")},
        {QStringLiteral("device"), QStringLiteral("register")},
    };
    // Two files and five commands make ten runs, and every one must give the same exit code and
    // name the file it was given.
    for (const QString &file : {absent, commented}) {
        for (const QStringList &command : commands) {
            const CliResult result =
                runCli(QStringList{QStringLiteral("--env"), file} + command, home);
            // Put into the failure messages, because a bare line number would not tell which of
            // the runs failed.
            const std::string name = (command.join(u' ') + u' ' + file).toStdString();
            EXPECT_EQ(result.exitCode, 78) << name << result.stdErr.toStdString();
            EXPECT_TRUE(result.stdErr.contains(
                QStringLiteral("no organisation configuration yet: ") + file))
                << name << result.stdErr.toStdString();
            EXPECT_TRUE(result.stdErr.contains(QStringLiteral("qorvin doctor"))) << name;
            // Scripts read the standard output, so the explanation goes to the error stream alone.
            EXPECT_TRUE(result.stdOut.isEmpty()) << name << result.stdOut.toStdString();
        }
    }
    // A configuration that names an address off the rules is a configuration problem too.
    const QString plain = home.path() + QStringLiteral("/plain.env");
    // The first address is acceptable, so the refusal can only come from the second, which uses
    // http. The command run is whoami, which shows that the whole configuration is checked and not
    // just the address of the GraphQL server.
    writeFile(plain, "BASEURL_GRAPHQL=https://fhir.example.org/graphql\n"
                     "FIRMWARE_RELEASES_URL=http://qorvin.example.org/firmware\n");
    const CliResult refused =
        runCli({QStringLiteral("--env"), plain, QStringLiteral("whoami")}, home);
    EXPECT_EQ(refused.exitCode, 78);
    EXPECT_TRUE(refused.stdErr.contains(QStringLiteral("FIRMWARE_RELEASES_URL must be an https")))
        << refused.stdErr.toStdString();
}

// Each export stands for one combination of marker files, and their names are chosen so that the
// listing's order is known in advance.
TEST_F(Cli, ExportsListsEveryMarkerCombination) {
    // An export without a marker is finished, whatever else it holds.
    makeExport(QStringLiteral("2024-01-02"), QStringLiteral("done"), {QStringLiteral("a.lmr")});
    makeExport(QStringLiteral("2024-01-02"), QStringLiteral("extracting"), {QStringLiteral(".1")});
    makeExport(QStringLiteral("2024-01-02"), QStringLiteral("analysing"), {QStringLiteral(".2")});
    makeExport(QStringLiteral("2024-01-02"), QStringLiteral("report"), {QStringLiteral(".3")});
    // The log holds a tab and a line break, which the text listing has to escape to keep one row
    // for each export.
    makeExport(QStringLiteral("2024-01-02"), QStringLiteral("failed"),
               {QStringLiteral(".4"), QStringLiteral("Error_log.txt")}, "bad\tthing\nhappened");
    makeExport(QStringLiteral("2024-01-02"), QStringLiteral("failed, no log"),
               {QStringLiteral(".4")});
    // Neither file is a marker: one starts with a dot but does not end in a marker's number, the
    // other ends in a number but does not start with a dot. The export is listed as done.
    makeExport(QStringLiteral("2024-01-02"), QStringLiteral("noise"),
               {QStringLiteral(".DS_Store"), QStringLiteral("notes.1")});
    // A marker may have something between its dot and its number: this one counts as .2 and is
    // listed as processingAnalysis.
    makeExport(QStringLiteral("2024-01-10"), QStringLiteral("newer"), {QStringLiteral(".x.2")});
    // A date without exports. It yields no row in the text and no entry in the JSON.
    makeDir(home.dataRoot() + QStringLiteral("/2023-01-01"));
    // Holds the same marker as "extracting". Only the lock taken below on the other one tells a
    // running import from an interrupted one.
    makeExport(QStringLiteral("2024-01-02"), QStringLiteral("interrupted"), {QStringLiteral(".1")});
    // Running jobs hold their markers; "interrupted" has nobody holding its marker.
    std::vector<MarkerLock> running;
    // The vector keeps the locks until the test ends, so both runs of the command find them held
    // by another process. The .3 marker of "report" is not locked, and its row still reads
    // generatingReport.
    for (const auto &[name, marker] :
         {std::pair{"2024-01-02/extracting", ".1"}, std::pair{"2024-01-02/analysing", ".2"},
          std::pair{"2024-01-10/newer", ".x.2"}})
        running.push_back(MarkerLock::acquire(home.dataRoot() + u'/' + QString::fromUtf8(name),
                                              QString::fromUtf8(marker), MarkerLock::Mode::shared));

    const CliResult text = runCli({QStringLiteral("exports")}, home);
    EXPECT_EQ(text.exitCode, 0) << text.stdErr.toStdString();
    // Newer dates come first, and within a date the names are in alphabetical order. The fourth
    // column exists only where there is an error text, so "failed, no log" ends after its status.
    EXPECT_EQ(text.stdOut, QStringLiteral("2024-01-10\tnewer\tprocessingAnalysis\n"
                                          "2024-01-02\tanalysing\tprocessingAnalysis\n"
                                          "2024-01-02\tdone\tallDone\n"
                                          "2024-01-02\textracting\tprocessingLmrFile\n"
                                          "2024-01-02\tfailed\terror\tbad\\tthing\\nhappened\n"
                                          "2024-01-02\tfailed, no log\terror\n"
                                          "2024-01-02\tinterrupted\terror\tInterrupted: the "
                                          "application was closed while the recordings were "
                                          "imported.\n"
                                          "2024-01-02\tnoise\tallDone\n"
                                          "2024-01-02\treport\tgeneratingReport\n"));

    const CliResult json = runCli({QStringLiteral("exports"), QStringLiteral("--json")}, home);
    ASSERT_EQ(json.exitCode, 0);
    const QJsonArray dates = QJsonDocument::fromJson(json.stdOut.toUtf8()).array();
    // Two dates and not three, as the empty one from 2023 is left out.
    ASSERT_EQ(dates.size(), 2);
    EXPECT_EQ(dates[0][QStringLiteral("date")].toString(), QStringLiteral("2024-01-10"));
    const QJsonArray exports = dates[1][QStringLiteral("exports")].toArray();
    ASSERT_EQ(exports.size(), 8);
    // Within the date the order is that of the text listing: analysing, done, extracting, failed.
    // Index 3 is therefore the failed export, and index 1, used further down, is the finished one.
    const QJsonObject failed = exports[3].toObject();
    EXPECT_EQ(failed[QStringLiteral("name")].toString(), QStringLiteral("failed"));
    EXPECT_EQ(failed[QStringLiteral("status")].toString(), QStringLiteral("error"));
    // The log is compared with its real tab and line break: the visible escapes belong to the text
    // listing alone.
    EXPECT_EQ(failed[QStringLiteral("errorLog")].toString(),
              QStringLiteral("bad\tthing\nhappened"));
    EXPECT_EQ(failed[QStringLiteral("path")].toString(),
              home.dataRoot() + QStringLiteral("/2024-01-02/failed"));
    // Without an error the field is null rather than an empty string, so a script can tell the two
    // apart.
    EXPECT_TRUE(exports[1][QStringLiteral("errorLog")].isNull());
}

TEST_F(Cli, ExportsJsonKeepsAnyNameIntact) {
    // Combines what a hand-made JSON writer gets wrong: quotes, a backslash, a control character,
    // a character outside the basic plane, and accented letters.
    const QString odd = QStringLiteral("say \"hi\" \\ back\u0001 😀 ünï");
    makeExport(QStringLiteral("2024-03-04"), odd,
               {QStringLiteral(".4"), QStringLiteral("Error_log.txt")},
               QStringLiteral("line\r\n😀").toUtf8());
    const CliResult json = runCli({QStringLiteral("exports"), QStringLiteral("--json")}, home);
    QJsonParseError error{};
    const QJsonArray dates = QJsonDocument::fromJson(json.stdOut.toUtf8(), &error).array();
    // Stops here with the raw output when the JSON is broken. Otherwise the empty document would
    // only show up as missing names further down.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.stdOut.toStdString();
    const QJsonObject entry = dates[0][QStringLiteral("exports")][0].toObject();
    EXPECT_EQ(entry[QStringLiteral("name")].toString(), odd);
    // The log's carriage return has to survive as well, so line endings must not be normalised on
    // the way.
    EXPECT_EQ(entry[QStringLiteral("errorLog")].toString(), QStringLiteral("line\r\n😀"));
}

// Looking at the exports must leave no trace. A data root that does not exist is an empty list and
// a success, and the directory is still absent afterwards.
TEST_F(Cli, ExportsOfAStoreNeverCreatedIsEmptyAndCreatesNothing) {
    const CliResult result = runCli({QStringLiteral("exports"), QStringLiteral("--json")}, home);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.stdOut, QStringLiteral("[]\n"));
    EXPECT_FALSE(QFileInfo::exists(home.dataRoot()));
}

TEST_F(Cli, PathsAreAbsoluteAndFollowTheHome) {
    const CliResult result = runCli({QStringLiteral("paths"), QStringLiteral("--json")}, home);
    ASSERT_EQ(result.exitCode, 0) << result.stdErr.toStdString();
    const QJsonObject paths = QJsonDocument::fromJson(result.stdOut.toUtf8()).object();
    const QStringList keys{QStringLiteral("supportDir"),   QStringLiteral("dataRoot"),
                           QStringLiteral("downloads"),    QStringLiteral("toolsDir"),
                           QStringLiteral("settingsFile"), QStringLiteral("logFile"),
                           QStringLiteral("configFile")};
    // The count catches a key that was added, and the loop below one that was lost: a missing key
    // gives an empty string, which is not an absolute path.
    EXPECT_EQ(paths.keys().size(), keys.size());
    for (const QString &key : keys)
        EXPECT_TRUE(QDir::isAbsolutePath(paths[key].toString())) << key.toStdString();
    EXPECT_EQ(paths[QStringLiteral("dataRoot")].toString(), home.dataRoot());
    EXPECT_EQ(paths[QStringLiteral("settingsFile")].toString(), home.settingsFile());
    // Only the start is compared, as the name of the folder within the home is not this test's
    // concern. A folder chosen in the settings takes its place, as the next test shows.
    EXPECT_TRUE(paths[QStringLiteral("downloads")].toString().startsWith(home.path()));
}

TEST_F(Cli, SettingsAreChangedThroughTheStoreAndReadBack) {
    const CliResult initial = runCli({QStringLiteral("settings")}, home);
    EXPECT_EQ(initial.exitCode, 0);
    // The defaults, printed while no settings file exists. Values that were never set keep their
    // line with nothing after the colon, so the output has five lines in any case.
    EXPECT_EQ(initial.stdOut, QStringLiteral("language: en_AU\nlocal-analysis: true\n"
                                             "analysis-binary: \ndownloads: \n"
                                             "recorder-transport: auto\n"));

    // The space and the quotes have to come through the command line, the settings file and the
    // JSON unchanged.
    const QString downloads = home.path() + QStringLiteral("/my \"results\"");
    // Each change is made by a process of its own, so a value read back later can only have come
    // from the store.
    EXPECT_EQ(runCli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("language"),
                      QStringLiteral("fr_CH")},
                     home)
                  .exitCode,
              0);
    const CliResult set = runCli(
        {QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("downloads"), downloads},
        home);
    EXPECT_EQ(set.exitCode, 0);
    EXPECT_EQ(set.stdOut, QStringLiteral("Download location set to: ") + downloads + u'\n');
    const QString tool = home.path() + QStringLiteral("/tool");
    writeFile(tool, "#!/bin/sh\n");
    EXPECT_EQ(runCli({QStringLiteral("settings"), QStringLiteral("set"),
                      QStringLiteral("analysis-binary"), tool},
                     home)
                  .exitCode,
              0);
    EXPECT_EQ(runCli({QStringLiteral("settings"), QStringLiteral("set"),
                      QStringLiteral("recorder-transport"), QStringLiteral("native")},
                     home)
                  .exitCode,
              0);

    // The JSON uses other names than the command line: what is set as downloads is read back as
    // downloadDirectoryPath, and analysis-binary as analysisBinaryPath.
    const CliResult json = runCli({QStringLiteral("settings"), QStringLiteral("--json")}, home);
    const QJsonObject state = QJsonDocument::fromJson(json.stdOut.toUtf8()).object();
    EXPECT_EQ(state[QStringLiteral("languageCode")].toString(), QStringLiteral("fr_CH"));
    EXPECT_EQ(state[QStringLiteral("downloadDirectoryPath")].toString(), downloads);
    EXPECT_EQ(state[QStringLiteral("analysisBinaryPath")].toString(), tool);
    EXPECT_EQ(state[QStringLiteral("recorderTransport")].toString(), QStringLiteral("native"));
    // Read straight from the file, past the command, to pin the names of the keys on disk as well.
    // Renaming one would lose the settings that users have already stored.
    EXPECT_EQ(QSettings(home.settingsFile(), QSettings::IniFormat)
                  .value(QStringLiteral("recorder_transport"))
                  .toString(),
              QStringLiteral("native"));
    EXPECT_EQ(QSettings(home.settingsFile(), QSettings::IniFormat)
                  .value(QStringLiteral("selected_language_code"))
                  .toString(),
              QStringLiteral("fr_CH"));

    // The downloads folder chosen is where things go.
    const CliResult paths = runCli({QStringLiteral("paths"), QStringLiteral("--json")}, home);
    // Shows that the setting has an effect beyond the settings command: paths reports the chosen
    // folder in place of its default.
    EXPECT_EQ(QJsonDocument::fromJson(paths.stdOut.toUtf8())
                  .object()[QStringLiteral("downloads")]
                  .toString(),
              downloads);
}

TEST_F(Cli, BadUsageExitsWithTwoAndChangesNothing) {
    // The first five cases have the wrong shape: nothing at all, an unknown command, an extra
    // argument, an unknown option and a missing value. The others are well formed but carry a key
    // or value that is refused, such as "en", where a language needs its region as in "fr_CH".
    const std::vector<QStringList> cases{
        {},
        {QStringLiteral("bogus")},
        {QStringLiteral("exports"), QStringLiteral("extra")},
        {QStringLiteral("paths"), QStringLiteral("--yaml")},
        {QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("language")},
        {QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("language"),
         QStringLiteral("english")},
        {QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("language"),
         QStringLiteral("en")},
        {QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("colour"),
         QStringLiteral("red")},
        {QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("downloads"), QString()},
        {QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("recorder-transport"),
         QStringLiteral("serial")},
    };
    for (const QStringList &arguments : cases) {
        const CliResult result = runCli(arguments, home);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_FALSE(result.stdErr.isEmpty()) << arguments.join(u' ').toStdString();
    }
    // The home was empty at the start and no case may write, so a single check after the loop
    // covers them all.
    EXPECT_FALSE(QFileInfo::exists(home.settingsFile()));
}

TEST_F(Cli, AStoreThatCannotBeWrittenIsAFailedJob) {
    // Creates a directory where the settings file belongs and another one inside it. A directory
    // cannot be opened for writing as a file, and one with content cannot be replaced by renaming
    // a file over it.
    makeDir(home.settingsFile() + QStringLiteral("/in-the-way"));
    const CliResult result = runCli({QStringLiteral("settings"), QStringLiteral("set"),
                                     QStringLiteral("language"), QStringLiteral("de_CH")},
                                    home);
    // The arguments are in order and the work itself failed, so the exit code is 1 and not the 2
    // of bad usage.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.stdErr.contains(QStringLiteral("Cannot write the preferences")));
}

TEST_F(Cli, HelpAndVersion) {
    // Help that was asked for goes to the standard output with exit code 0, whereas a call without
    // arguments is bad usage and exits with 2.
    const CliResult help = runCli({QStringLiteral("--help")}, home);
    EXPECT_EQ(help.exitCode, 0);
    for (const char *command : {"exports", "paths", "settings"})
        EXPECT_TRUE(help.stdOut.contains(QStringLiteral("qorvin ") + QLatin1String(command)));
    const CliResult version = runCli({QStringLiteral("--version")}, home);
    EXPECT_EQ(version.exitCode, 0);
    // Only the start is compared, so the test does not have to change with each release.
    EXPECT_TRUE(version.stdOut.startsWith(QStringLiteral("qorvin ")));
}

} // namespace
} // namespace qorvin
