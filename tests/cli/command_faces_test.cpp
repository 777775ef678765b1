// What every command prints, as a person and as a script read it: the user's words in text, and
// with --json either the listing's own document or events ending with one result or error.
// Real child processes in a home of their own, a simulated recorder and fixture programs.
#include "support/card_fixtures.h"
#include "support/job_test_support.h"
#include "support/lmr_fixture.h"
#include "support/simulated_recorder.h"
#include "support/test_support.h"
#include "support/tools_on_path.h"
#include "test_paths.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

namespace qorvin {
namespace {

using test::runCli;
using test::writeFile;

// Names of the code's own types and their text forms ("JobState.running(...)"): never output.
const QRegularExpression kTypeNames(
    QStringLiteral("\\b(\\w*State|\\w*ErrorType|\\w*Cubit|\\w*Bloc|FirmwareUpdateProgress)\\b|"
                   "\\b[A-Z]\\w+\\.\\w+\\("));
// Fields and enum values of the code: never in text, never a JSON key or a sentence in JSON.
// (A listing's documented machine values, such as an export's status, may use such words.)
const QRegularExpression kFieldNames(
    QStringLiteral("\\b(completedPercentage|allDone|processingLmrFile|processingAnalysis|"
                   "generatingReport|outputDir|updateLoading|updateSuccess|updateError|"
                   "rollbackError|rollbackSuccess|percentage)\\b"));

// How a command's --json output is shaped.
enum class JsonShape {
    // One document of its own (a listing, a description, help).
    document,
    // One object per line, each with an "event", the last one the result or the error.
    events,
};

// One row of the table. A row runs twice, first as text and then with --json, and both runs must
// end with the same status. "no such card", for example, must exit 2 as text, exit 2 again as
// JSON, and its last JSON event must be an error whose code is 2.
struct Case {
    const char *what;
    // "{face}" becomes "text" or "json", for commands that leave something behind.
    QStringList arguments;
    // -1: depends on the machine (doctor), but the same in both faces.
    int exitCode;
    // The initialisers are positional, so a row that needs `prepare` has to spell out its shape
    // too, even when it is the default one.
    JsonShape shape = JsonShape::events;
    // Run before each face.
    std::function<void()> prepare = {};
};

// The list is taken by value, so the row keeps its placeholder for the next face. "P-{face}" gives
// "P-text" on the first run and "P-json" on the second; an argument without the placeholder comes
// back unchanged.
QStringList forFace(QStringList arguments, const QString &face) {
    // A reference, because replace() edits the string in place and a copy would leave the list
    // untouched.
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("{face}"), face);
    return arguments;
}

// Every key in `value`, at any depth.
void collectKeys(const QJsonValue &value, QStringList &keys) {
    // A string, number, boolean or null has no keys and ends the recursion.
    // {"a":[{"b":1},{"b":2}]} adds a, b and b: repeats stay in, which does no harm since callers
    // only join the list and search it.
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            keys << it.key();
            collectKeys(it.value(), keys);
        }
    } else if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            collectKeys(item, keys);
    }
}

// Both patterns match whole words and are case-sensitive: "JobState" is caught, "status" is not.
// Callers that pass keys join them with spaces, so that each key stands as a word of its own.
// `where` names the command, the face and the stream or part of the output in the failure message.
void expectNoCodeNames(const QString &text, const std::string &where) {
    EXPECT_FALSE(text.contains(kTypeNames)) << where << ": " << text.toStdString();
    EXPECT_FALSE(text.contains(kFieldNames)) << where << ": " << text.toStdString();
}

// `exitCode` is the status the events have to agree with: 0 calls for a closing result, anything
// else for a closing error. The ASSERTs return from this helper alone, so the caller goes on to
// its next check or command after a failure here.
void checkJsonEvents(const test::CliResult &result, int exitCode, const std::string &where) {
    // The piece after the final newline is empty and is dropped here, so lines.last() is the last
    // event and not an empty string.
    const QStringList lines = result.stdOut.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty()) << where
                                  << " printed no event; stderr: " << result.stdErr.toStdString();
    // The split hides whether the last line was terminated, so that is checked on the raw output.
    // A script reading line by line needs the newline to know that the event is complete.
    EXPECT_TRUE(result.stdOut.endsWith(u'\n')) << where;
    for (const QString &line : lines) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        // A line that does not parse has nothing more to examine, so checking stops here and the
        // closing event is not looked at either.
        ASSERT_EQ(error.error, QJsonParseError::NoError) << where << ": " << line.toStdString();
        ASSERT_TRUE(document.isObject()) << where << ": " << line.toStdString();
        const QJsonObject event = document.object();
        EXPECT_TRUE(QStringList({"stage", "progress", "result", "error"})
                        .contains(event.value("event").toString()))
            << where << ": " << line.toStdString();
        // Keys may not carry names from the code at any depth. Of the values, only the two
        // sentences meant for people are searched, because other values may be machine words.
        QStringList keys;
        collectKeys(event, keys);
        expectNoCodeNames(keys.join(u' '), where + " (keys)");
        // A missing message or summary reads as an empty string, so events that have neither pass
        // without a special case.
        expectNoCodeNames(event.value("message").toString() + u' ' +
                              event.value("summary").toString(),
                          where + " (sentence)");
        // Compares addresses, not text: two progress lines with the same words are still told
        // apart, and only the element at the end of the list counts as the last. `lines` has to
        // stay const, so that last() returns a reference to the stored element and does not detach
        // the list.
        if (&line != &lines.last()) {
            EXPECT_TRUE(event.value("event") == "stage" || event.value("event") == "progress")
                << where << ": only the last line ends the command: " << line.toStdString();
        }
    }
    // The loop has already shown that this line parses to an object, so no error is collected this
    // time.
    const QJsonObject last = QJsonDocument::fromJson(lines.last().toUtf8()).object();
    if (exitCode == 0) {
        EXPECT_EQ(last.value("event").toString(), "result") << where;
        // A missing "ok" is an undefined value, equal to neither true nor false, so leaving it out
        // fails in both branches.
        EXPECT_EQ(last.value("ok"), true) << where;
    } else {
        EXPECT_EQ(last.value("event").toString(), "error") << where;
        EXPECT_EQ(last.value("ok"), false) << where;
        // A missing code reads as 0, which cannot equal the exit status in this branch, so the
        // field is required as well as compared.
        EXPECT_EQ(last.value("code").toInt(), exitCode) << where;
        EXPECT_FALSE(last.value("message").toString().trimmed().isEmpty()) << where;
    }
}

// The whole output has to be a single JSON value: a second document or stray text after the first
// is a parse error. The top level may be an object or an array.
void checkJsonDocument(const test::CliResult &result, const std::string &where) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(result.stdOut.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError)
        << where << ": " << result.stdOut.toStdString();
    // A top-level "event" key would mean that the listing had been wrapped as an event, and a
    // script expecting the listing itself could not read it.
    EXPECT_FALSE(document.isObject() && document.object().contains("event"))
        << where << " keeps its own document";
    QStringList keys;
    // object() on an array document is empty, and so is array() on an object document. Choosing
    // the wrong one would collect no keys and let the next check pass without looking at anything.
    collectKeys(document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()),
                keys);
    expectNoCodeNames(keys.join(u' '), where + " (keys)");
    // Type names are searched for in the raw output, values included. The field names are held
    // against the keys only.
    EXPECT_FALSE(result.stdOut.contains(kTypeNames))
        << where << ": " << result.stdOut.toStdString();
}

// The home, the tools and the recorder are shared by all the rows of a test, so what one command
// leaves behind is there for the next.
class CommandFaces : public ::testing::Test {
protected:
    // The folder in which the table expects an import made today to land: the data root, then the
    // date, then the name. On 2 January 2024, "P-text" gives 2024-01-02/P-text below the data
    // root.
    QString exportDir(const QString &name) const {
        return home.dataRoot() + u'/' + QDate::currentDate().toString("yyyy-MM-dd") + u'/' + name;
    }

    test::IsolatedHome home;
    // Has to be declared before `lsblk`, which is constructed from it; members are initialised in
    // the order of their declaration.
    test::ToolsOnPath tools;
    test::FakeLsblk lsblk{tools};
    test::SimulatedRecorder recorder;
};

// The rows depend on their order: later ones use the settings, exports and recorder state that
// earlier ones leave. Moving a row, or running one alone, can change the status it should expect.
TEST_F(CommandFaces, EveryCommandSpeaksTheUsersWordsAndEndsItsJsonWithOneResultOrError) {
    const QByteArray recording = test::lmrFile({"LMR1", 3, 0, 42, 0}, "payload");
    const QString lmr = home.path() + "/in/a.lmr";
    writeFile(lmr, recording);
    const QString junk = home.path() + "/in/junk.lmr";
    // Three bytes, fewer than the four of the "LMR1" that opens the good recording. The header
    // command has to report this as a failure with status 1.
    writeFile(junk, "LMR");
    const QString card = home.path() + "/media/CARD";
    // Run before each face of the rows that read the card, so the second face finds the same
    // recording there whatever the first one did with it.
    const auto fillCard = [&] { writeFile(card + "/REC0001.lmr", recording); };
    lsblk.setOutput(test::lsblkCardsJson(card, {}, {}));
    // The analysis program fails with its own words, as a real one does on a bad recording.
    const QString failingAnalysis = test::writeScript(
        home.path(), "failing-analysis", "echo 'the recordings could not be read' >&2\nexit 3\n");
    // No file is ever written here. Every row that passes it with --env expects status 78, a
    // configuration problem.
    const QString absentEnv = home.path() + "/absent.env";
    const QString image = home.path() + "/firmware.bin";
    test::makeFirmwareImage(image, "2.0.0");
    const QString notAnImage = home.path() + "/notes.bin";
    writeFile(notAnImage, "Release notes, not firmware.\n");
    // One folder for each face, because the text run removes its own. With a shared folder the
    // JSON run would find nothing to remove and would end with 1, as the row for a missing export
    // does.
    for (const char *face : {"text", "json"})
        test::makeDir(exportDir(QStringLiteral("gone-") + QLatin1String(face)));
    // Keeps the placeholder until forFace fills it in, so that each face downloads, verifies,
    // shows and analyses the export which the same face imported as "P-{face}".
    const QString p = exportDir("P-{face}");

    // The failing analysis program is chosen before the imports, which is why the import with
    // analysis, the analysis and the card import end with 1, while the import with --no-analysis
    // ends with 0. The exports have to be imported before the rows that read them, and the default
    // program is restored at the end.
    const std::vector<Case> cases{
        {"version", {"--version"}, 0},
        {"the help", {"help"}, 0},
        {"a command's help", {"exports", "--help"}, 0},
        {"an unknown command", {"bogus"}, 2},
        {"paths", {"paths"}, 0, JsonShape::document},
        {"settings", {"settings"}, 0, JsonShape::document},
        {"a setting changed", {"settings", "set", "language", "de_CH"}, 0},
        {"a downloads folder chosen", {"settings", "set", "downloads", home.path() + "/dl"}, 0},
        {"an unknown locale", {"settings", "set", "language", "xx"}, 2},
        {"a program that is not there",
         {"settings", "set", "analysis-binary", home.path() + "/missing"},
         1},
        {"the analysis program chosen", {"settings", "set", "analysis-binary", failingAnalysis}, 0},
        {"an import without analysis", {"import", "P-{face}", lmr, "--no-analysis"}, 0},
        {"an import whose analysis fails", {"import", "Q-{face}", lmr}, 1},
        {"a missing import source", {"import", "R-{face}", home.path() + "/none.lmr"}, 2},
        {"a download", {"download", p}, 0},
        {"a verification", {"verify", p}, 0},
        {"a verification of nothing", {"verify", home.path() + "/nothing"}, 2},
        {"a description", {"show", p}, 0, JsonShape::document},
        {"an analysis that fails", {"analyze", p}, 1},
        {"the exports", {"exports"}, 0, JsonShape::document},
        {"an export removed", {"exports", "remove", exportDir("gone-{face}")}, 0},
        {"no such export to remove", {"exports", "remove", home.path() + "/nowhere"}, 1},
        {"a header", {"header", lmr}, 0, JsonShape::document},
        {"a header cut short", {"header", junk}, 1},
        {"the staging folders", {"staging"}, 0, JsonShape::document},
        {"the cards", {"cards"}, 0, JsonShape::document, fillCard},
        {"a card copied and imported",
         {"cards", "copy", "0E23-1A2B", "--import", "C-{face}"},
         1,
         JsonShape::events,
         fillCard},
        {"no such card", {"cards", "copy", "NOPE"}, 2},
        {"a sign-in without configuration", {"--env", absentEnv, "login"}, 78},
        {"who without configuration", {"--env", absentEnv, "whoami"}, 78},
        {"a sign-out without configuration", {"--env", absentEnv, "logout"}, 78},
        {"server devices without configuration", {"--env", absentEnv, "fhir", "devices"}, 78},
        {"a registration without configuration", {"--env", absentEnv, "device", "register"}, 78},
        {"the recorder", {"device"}, 0, JsonShape::document},
        {"every recorder", {"device", "--all"}, 0, JsonShape::document},
        {"the clock set", {"device", "sync-clock"}, 0},
        {"the recorder restarted", {"device", "reset"}, 0},
        {"the firmware updated", {"firmware", "update", image}, 0},
        {"a file that is no firmware", {"firmware", "update", notAnImage}, 1},
        {"an upload refused",
         {"firmware", "update", image},
         1,
         JsonShape::events,
         [&] {
             // The refusal stays with the simulated recorder after this row; the next row has to
             // clear it.
             recorder.change({{"failures", QJsonArray{QJsonObject{{"command", "image upload"},
                                                                  {"stderr", "Error: 3"}}}}});
         }},
        {"a rollback",
         {"firmware", "rollback"},
         0,
         JsonShape::events,
         [&] {
             // An empty list clears the refused upload of the row before, so that the rollback
             // starts with a recorder that answers normally.
             recorder.change({{"failures", QJsonArray()}});
         }},
        {"the recorder gone",
         {"device", "sync-clock"},
         4,
         JsonShape::events,
         [&] {
             // The recorder stays detached for the rest of the table, so rows that need it
             // attached belong above this one.
             recorder.change({{"attached", false}});
         }},
        {"this computer's setup", {"doctor"}, -1, JsonShape::document},
        {"a completion script", {"completion", "bash"}, 0},
        {"the default analysis program again", {"settings", "unset", "analysis-binary"}, 0},
    };
    for (const Case &c : cases) {
        // Filled by the text run and read by the JSON run of the same row, which is why "text" has
        // to come first in the loop below.
        int textExit = -1;
        for (const QString face : {"text", "json"}) {
            const bool json = face == u"json";
            const std::string where = std::string(c.what) + " (" + face.toStdString() + ")";
            // Runs before each face and not once for the row, since the first command may use up
            // or change what was set up.
            if (c.prepare)
                c.prepare();
            QStringList arguments = forFace(c.arguments, face);
            if (json)
                arguments << "--json";
            const test::CliResult result = runCli(arguments, home);
            // The doctor row gives -1 and skips this check; its two runs are still compared with
            // each other below.
            if (c.exitCode >= 0) {
                EXPECT_EQ(result.exitCode, c.exitCode)
                    << where << "\nstdout: " << result.stdOut.toStdString()
                    << "\nstderr: " << result.stdErr.toStdString();
            }
            if (json) {
                // EXPECT, so that a differing status is reported and the shape of the output is
                // still examined. The events are then held against the status this run really
                // ended with, not the one in the table.
                EXPECT_EQ(result.exitCode, textExit) << where << ": the same status in both faces";
                if (c.shape == JsonShape::document)
                    checkJsonDocument(result, where);
                else
                    checkJsonEvents(result, result.exitCode, where);
                // stderr is read as plain text in both faces and is held to the same rule about
                // names.
                expectNoCodeNames(result.stdErr, where + " (stderr)");
            } else {
                textExit = result.exitCode;
                expectNoCodeNames(result.stdOut, where + " (stdout)");
                expectNoCodeNames(result.stdErr, where + " (stderr)");
            }
        }
    }
}

// "qorvin --json COMMAND" is "qorvin COMMAND --json", and the help a script reads lists what
// the text lists.
TEST(JsonFlagFirst, MeansTheSameAsAfterTheCommand) {
    test::IsolatedHome home;
    const test::CliResult listing = runCli({"--json", "paths"}, home);
    EXPECT_EQ(listing.exitCode, 0) << listing.stdErr.toStdString();
    checkJsonDocument(listing, "paths");
    // Giving the flag on both sides of the command is accepted and prints the same bytes as giving
    // it once.
    EXPECT_EQ(runCli({"--json", "paths", "--json"}, home).stdOut, listing.stdOut);

    // A wrong command and no command at all. Both are usage errors, and because --json was read
    // first, both have to be reported as events and not only as text.
    for (const QStringList &arguments : {QStringList{"--json", "bogus"}, QStringList{"--json"}}) {
        const test::CliResult refused = runCli(arguments, home);
        checkJsonEvents(refused, 2, arguments.join(u' ').toStdString());
        EXPECT_EQ(refused.exitCode, 2);
    }

    const test::CliResult help = runCli({"--json", "help"}, home);
    checkJsonEvents(help, 0, "help");
    // Parses the whole output as one document, which works because the help is a single event. If
    // a second line were printed, the object would be empty and the check for a filled command
    // list would fail.
    const QJsonObject result = QJsonDocument::fromJson(help.stdOut.toUtf8()).object();
    const QString text = runCli({"help"}, home).stdOut;
    const QJsonArray listed = result.value("commands").toArray();
    EXPECT_FALSE(listed.isEmpty());
    // Each usage line of the JSON has to appear word for word in the text help, so neither list
    // can be reworded alone.
    for (const QJsonValue &command : listed)
        EXPECT_TRUE(text.contains(command["usage"].toString()))
            << command["usage"].toString().toStdString();
    // The same eight statuses that the next test lists with their meanings; a new status changes
    // both places.
    EXPECT_EQ(result.value("exitStatuses").toArray().size(), 8);
}

// `qorvin --help` and the man page made from it list every exit status with its meaning.
TEST(ExitStatusDocumentation, HelpAndManPageListEveryStatus) {
    test::IsolatedHome home;
    const test::CliResult help = runCli({"--help"}, home);
    ASSERT_EQ(help.exitCode, 0);
    // Everything after the first "Exit status:". If the heading is missing this is empty and every
    // status below fails, so a number elsewhere in the help cannot stand in for one in the list.
    const QString section = help.stdOut.section("Exit status:", 1);
    const std::vector<std::pair<int, const char *>> statuses{
        {0, "done"},
        {1, "the operation failed"},
        {2, "wrong usage, or an input that does not exist"},
        {3, "not signed in"},
        {4, "no recorder found, or it cannot be reached"},
        {5, "the recorder is busy with another program"},
        {78, "a configuration problem"},
        {130, "stopped with Ctrl-C"}};
    for (const auto &[code, meaning] : statuses) {
        // The multiline option lets ^ match at the start of each line, and the escaping keeps
        // punctuation in a meaning literal. Status 3 needs a line such as "  3  not signed in":
        // leading spaces, the number, exactly two spaces, the meaning. The number 8 would not
        // match the line for 78.
        const QRegularExpression line(
            QStringLiteral("^ +%1  %2")
                .arg(code)
                .arg(QRegularExpression::escape(QString::fromUtf8(meaning))),
            QRegularExpression::MultilineOption);
        EXPECT_TRUE(section.contains(line)) << code << "\n" << section.toStdString();
    }
    const QString manPage = QStringLiteral(QORVIN_BIN_DIR "/../share/man/man1/qorvin.1");
    // Skipping comes after the checks of the help text, so those count even when the man page was
    // not built.
    if (!QFile::exists(manPage))
        GTEST_SKIP() << "no man page in this build (help2man is not installed)";
    // roff writes each hyphen with a backslash before it.
    const QString page = QString::fromUtf8(test::readFile(manPage)).replace("\\-", "-");
    // In the page each status is a tagged paragraph: .TP, the number on a line of its own, then
    // the meaning. For 5 that is ".TP", "5", "the recorder is busy with another program".
    for (const auto &[code, meaning] : statuses) {
        EXPECT_TRUE(
            page.contains(QStringLiteral(".TP\n%1\n%2").arg(code).arg(QString::fromUtf8(meaning))))
            << code;
    }
}

} // namespace
} // namespace qorvin
