/*
 * Runs the program's firmware and device commands against a simulated recorder and checks what a
 * calling script would see: exit code, standard output and standard error. Each run pairs a
 * SimulatedRecorder, set up before the command starts, with an IsolatedHome. Afterwards the
 * recorder is asked which version its first slot holds or which calls it received, so a command
 * that prints the right words but does the wrong thing still fails. The exit codes expected are 0
 * for success, 1 for a refusal, 2 for wrong usage, 4 for no recorder and 5 for a busy one.
 */
#include "support/simulated_recorder.h"
#include "support/test_support.h"
#include "test_paths.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/resource.h>

namespace qorvin {
namespace {

using test::SimulatedRecorder;

// The output with the durations taken out.
QString withoutTimes(QString text) {
    // MultilineOption makes $ match at the end of each line, not just of the whole text.
    // "Uploading the image: done in 1.4 s" becomes "Uploading the image: done", while a duration
    // in the middle of a line stays.
    static const QRegularExpression duration(QStringLiteral(" (in|after) [0-9.]+ s$"),
                                             QRegularExpression::MultilineOption);
    // The parameter is taken by value, so replacing in place leaves the caller's string alone.
    return text.replace(duration, QString());
}

// A sequence's stages as a pipe sees them: each as it starts and as it ends.
QString stages(const QStringList &labels, const QString &lastEnd = QStringLiteral("done")) {
    QString text;
    for (const QString &label : labels) {
        // Compares addresses rather than words, so only the final element gets lastEnd even if a
        // label were repeated. With {"Uploading the image"} and "failed" the result is "Uploading
        // the image ...", then "Uploading the image: failed", each on its own line.
        text += label + QStringLiteral(" ...\n") + label + QStringLiteral(": ") +
                (&label == &labels.last() ? lastEnd : QStringLiteral("done")) + u'\n';
    }
    return text;
}

// The order is part of the expectation. Uploading has to stay first, because the rollback case
// takes mid(1) to get the same sequence without an upload.
const QStringList kUpdateSteps{"Uploading the image",
                               "Reading the recorder's images",
                               "Marking the image for a test boot",
                               "Restarting the recorder",
                               "Waiting for the recorder to come back",
                               "Confirming the image",
                               "Setting the clock"};

// Builds the recorder's "failures" setting with one entry: the named command answers with "Error:
// 3", which the refused cases then look for inside the program's own message.
QJsonArray failing(const QString &command) {
    return {QJsonObject{{"command", command}, {"stderr", "Error: 3"}}};
}

// Table test: each case sets up a recorder, runs one command and compares the exit code, the
// output and the version in the first slot. That slot holds 1.1.0 unless a command changes it, so
// an update must give 2.0.0, a rollback 1.0.0, and a refused command must leave 1.1.0.
TEST(FirmwareAndMaintenanceCommands, PrintTheStatesAsTheyCome) {
    QTemporaryDir dir;
    const QString image = dir.path() + "/new firmware.bin";
    test::makeFirmwareImage(image, "2.0.0");
    const QString upperCase = dir.path() + "/firmware.BIN";
    // One byte is enough, since this file is turned down for its name: the suffix is compared with
    // case, and .BIN is not .bin.
    test::writeFile(upperCase, "x");

    // stdOut must match exactly once durations are removed, while stdErrPart only has to occur
    // somewhere in the error output. The field what labels a failing case.
    struct Case {
        const char *what;
        QJsonObject recorder;
        QStringList arguments;
        int exitCode;
        QString stdOut;
        QString stdErrPart;
        QString runningVersion;
    };
    const std::vector<Case> cases{
        {"update",
         {},
         {"firmware", "update", image},
         0,
         stages(kUpdateSteps) + "Updated the recorder to new firmware.bin\n",
         "",
         "2.0.0"},
        {"update refused by the recorder",
         {{"failures", failing("image upload")}},
         {"firmware", "update", image},
         1,
         stages({"Uploading the image"}, "failed"),
         "The recorder refused the upload (Error: 3). It keeps running its current firmware.",
         "1.1.0"},
        {"update with a file of another type",
         {},
         {"firmware", "update", upperCase},
         1,
         "",
         "File is the wrong format. Please upload a .bin file.",
         "1.1.0"},
        {"update with no recorder",
         {{"attached", false}},
         {"firmware", "update", image},
         4,
         "",
         "No recorder is connected.",
         "1.1.0"},
        {"update without a file", {}, {"firmware", "update"}, 2, "", "usage:", "1.1.0"},
        {"rollback",
         {},
         {"firmware", "rollback"},
         0,
         stages(kUpdateSteps.mid(1)) + "Rolled the recorder back to its previous firmware\n",
         "",
         "1.0.0"},
        {"an unknown firmware action", {}, {"firmware", "flash"}, 2, "", "usage:", "1.1.0"},
        {"reset", {}, {"device", "reset"}, 0, "reset sent\n", "", "1.1.0"},
        {"reset refused",
         {{"failures", failing("reset")}},
         {"device", "reset"},
         1,
         "",
         "The recorder refused the restart (Error: 3).",
         "1.1.0"},
        {"clock", {}, {"device", "sync-clock"}, 0, "clock set\n", "", "1.1.0"},
        {"clock refused",
         {{"failures", failing("datetime")}},
         {"device", "sync-clock"},
         1,
         "",
         "The recorder refused the new time (Error: 3).",
         "1.1.0"},
        {"clock with no recorder",
         {{"attached", false}},
         {"device", "sync-clock"},
         4,
         "",
         "No recorder is connected.",
         "1.1.0"},
        {"an unknown device action", {}, {"device", "reboot"}, 2, "", "usage:", "1.1.0"},
    };
    for (const Case &c : cases) {
        // A new recorder and home for each case, so an update or a planted failure in one case
        // cannot change the version the next one expects.
        SimulatedRecorder recorder(c.recorder);
        test::IsolatedHome home;
        const test::CliResult result = test::runCli(c.arguments, home);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what << result.stdErr.toStdString();
        EXPECT_EQ(withoutTimes(result.stdOut), c.stdOut) << c.what;
        EXPECT_TRUE(result.stdErr.contains(c.stdErrPart)) << c.what << result.stdErr.toStdString();
        EXPECT_EQ(recorder.state().value("slots").toArray().at(0).toObject().value("version"),
                  c.runningVersion)
            << c.what;
    }
    // The printed "clock set" does not show what was sent, so one more run looks at the recorder's
    // own list of calls.
    SimulatedRecorder recorder;
    test::IsolatedHome home;
    ASSERT_EQ(test::runCli({"device", "sync-clock"}, home).exitCode, 0);
    EXPECT_EQ(recorder.calls().last(), "datetime now");
}

// Refused before anything reaches the recorder: a file that is no image, and one larger than
// any image slot, which is never read whole into memory either.
TEST(FirmwareAndMaintenanceCommands, NothingButAnImageReachesTheRecorder) {
    QTemporaryDir dir;
    const QString text = dir.path() + "/notes.bin";
    test::writeFile(text, "Release notes, not firmware.\n");
    // Growing a real image keeps its beginning intact, so the size is what sets this file apart.
    // It comes to 209,715,200 bytes.
    const QString huge = dir.path() + "/huge.bin";
    test::makeFirmwareImage(huge, "2.0.0");
    ASSERT_TRUE(QFile::resize(huge, 200LL * 1024 * 1024));
    struct Case {
        const char *what;
        QString path;
        QString message;
    };
    const std::vector<Case> cases{
        {"a text file named .bin", text,
         "This file is not a firmware image. Please upload a .bin firmware file for the device."},
        {"200 MB named .bin", huge,
         "This file is too large to be a firmware image for the device."},
    };
    for (const Case &c : cases) {
        SimulatedRecorder recorder;
        test::IsolatedHome home;
        const test::CliResult result = test::runCli({"firmware", "update", c.path}, home);
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_EQ(result.stdErr.trimmed(), c.message) << c.what;
        // No call at all may arrive, not even a query, so the file has to be checked before the
        // recorder is contacted.
        EXPECT_TRUE(recorder.calls().isEmpty()) << c.what;
    }
    // The largest resident size of any program this test has run and waited for: the commands,
    // the simulated recorder, the image tool.
    // Under AddressSanitizer its shadow memory alone takes about 200 MB, so the bound there is
    // what reading the 200 MB image whole would cross.
#if defined(__SANITIZE_ADDRESS__)
    constexpr long kMostResidentKiB = 350 * 1024;
#else
    // On Linux ru_maxrss is in KiB, so this is 153,600, or 150 MiB. That is below the 200 MiB
    // file, and a command that loaded it whole would go over the bound.
    constexpr long kMostResidentKiB = 150 * 1024;
#endif
    // RUSAGE_CHILDREN reports the largest single child, not a sum, and counts only children
    // already waited for.
    struct rusage usage {};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, kMostResidentKiB) << "kB";
}

// Two updates started 0.3 s apart on one recorder: the second is refused at once, before it
// sends anything, and the first runs undisturbed.
TEST(FirmwareAndMaintenanceCommands, TwoUpdatesAtOnceNeverInterleave) {
    QTemporaryDir dir;
    const QString image = dir.path() + "/firmware.bin";
    const QString hash = test::makeFirmwareImage(image, "2.0.0");
    // The two-second restart stretches the first update, so it is still running when the second
    // has been refused.
    SimulatedRecorder recorder({{"restartSeconds", 2}});
    test::IsolatedHome home;
    // Uses QProcess directly instead of runCli, because start() returns at once and the two
    // programs have to overlap.
    const auto start = [&](QProcess &run) {
        run.setProcessEnvironment(home.environment());
        run.start(QStringLiteral(QORVIN_BIN_DIR "/qorvin"), {"firmware", "update", image});
    };
    QProcess first;
    start(first);
    QTest::qWait(300);
    // The first is under way on the recorder before the second starts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.calls().isEmpty(); }, 60000));
    QProcess second;
    start(second);
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(first.state(), QProcess::Running) << "the second did not wait for the first";
    EXPECT_EQ(second.exitCode(), 5) << "the recorder is busy";
    EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError())
                    .contains("Another program is using the device."));
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();

    // The greeting is dropped wherever it occurs. What remains must be one undisturbed update: one
    // upload, the test mark before the reset, the confirmation after it. A call from the second
    // program would show up as an extra entry.
    QStringList calls = recorder.calls();
    calls.removeAll("echo hello");
    EXPECT_EQ(calls, (QStringList{"stat qorvin_stats", "stat cpuinfo_stats", "image list",
                                  "image upload " + image, "image list", "image test " + hash,
                                  "reset", "image confirm " + hash, "datetime now"}));
}

} // namespace
} // namespace qorvin
