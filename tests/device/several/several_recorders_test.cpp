/*
 * Runs an update, a clock setting and a registration on several simulated recorders and checks the
 * outcome told for each, the summary line and the CSV record. A failure at one recorder, be it a
 * refused upload, a lock held elsewhere or a refused registration, must stay with that recorder
 * while the others finish. Versions and clocks are also compared with the recorders' state files,
 * so a reported success has to be a real one. The recorders are set up and the simulator is
 * started before a run begins.
 */
#include "device/several/several_recorders.h"

#include "device/device_registration.h"
#include "device/several/recorder_reading.h"
#include "device/util/recorder_access.h"
#include "device/util/recorder_lock.h"

#include "support/simulated_recorder.h"
#include "support/smp_simulator.h"
#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using namespace std::chrono_literals;
using test::SimulatedRecorder;
using test::SmpSimulator;

SeveralRecordersOptions nativeOptions() {
    SeveralRecordersOptions options;
    options.access.transport = RecorderTransport::native;
    options.access.native.client.timeout = 400ms;
    options.access.native.client.attempts = 2;
    options.access.native.upload.firstChunkTimeout = 2000ms;
    options.echoPeriod = 100ms;
    options.restartWaitLimit = 10000ms;
    // A fixed time, so that the clock entry of an outcome can be compared as text, offset
    // included.
    options.now = [] { return QDateTime::fromString("2026-12-18T01:02:03+01:00", Qt::ISODate); };
    return options;
}

// Reads the state file afresh, so it shows what was last written there. Recorder numbers start at
// 1, while ports and outcomes are indexed from 0.
QJsonObject stateOf(int number) {
    return QJsonDocument::fromJson(test::readFile(test::recorderStateFile(number))).object();
}

QString runningVersion(int number) {
    return stateOf(number).value("slots").toArray().at(0).toObject().value("version").toString();
}

TEST(SeveralRecorders, UpdateSideBySideOneRefusingOneHeldElsewhere) {
    SimulatedRecorder first;
    test::changeRecorder(2, test::refusingUploads(2));
    test::changeRecorder(3, {});
    SmpSimulator simulator(3);
    ASSERT_EQ(simulator.ports().size(), 3) << simulator.errors().toStdString();
    QTemporaryDir dir;
    const QString image = dir.filePath("recorder-2.0.0.bin");
    ASSERT_EQ(test::makeFirmwareImage(image, "2.0.0").size(), 64);

    // Another program has the third recorder for the whole run.
    const std::shared_ptr<RecorderLock> elsewhere =
        RecorderLock::tryAcquire(simulator.ports().at(2));
    // Without the lock the third recorder would be free for the update and the busy case would go
    // untested. The pointer keeps it until the end of the test.
    ASSERT_TRUE(elsewhere);

    SeveralRecorders several(nativeOptions());
    QSignalSpy progressed(&several, &SeveralRecorders::progressed);
    QSignalSpy ended(&several, &SeveralRecorders::recorderEnded);
    const QList<RecorderOutcome> outcomes =
        QCoro::waitFor(several.run(RecorderAction::update, simulator.ports(), image));
    // Outcomes must come in the order of the ports, whichever recorder ends first; the checks by
    // index below rely on it.
    ASSERT_EQ(outcomes.size(), 3);
    EXPECT_EQ(ended.size(), 3);

    const RecorderOutcome &updated = outcomes.at(0);
    EXPECT_EQ(updated.result, RecorderOutcome::Result::done) << updated.reason.toStdString();
    EXPECT_EQ(updated.cpuID, "3735928559");
    EXPECT_EQ(updated.port, simulator.ports().at(0));
    EXPECT_EQ(updated.versionBefore, "1.1.0");
    EXPECT_EQ(updated.versionAfter, "2.0.0");
    // A successful update sets the clock as well; the refused one below leaves this entry empty.
    EXPECT_EQ(updated.clockSetAt, "2026-12-18T01:02:03+01:00");
    EXPECT_EQ(runningVersion(1), "2.0.0");

    const RecorderOutcome &refused = outcomes.at(1);
    EXPECT_EQ(refused.result, RecorderOutcome::Result::failed);
    EXPECT_EQ(refused.cpuID, "3000000002");
    // The version after is filled in on failure too, and equals the one that still runs.
    EXPECT_EQ(refused.versionAfter, "1.1.0");
    EXPECT_TRUE(refused.reason.contains("rc 2")) << refused.reason.toStdString();
    EXPECT_TRUE(refused.clockSetAt.isEmpty());
    EXPECT_EQ(runningVersion(2), "1.1.0");

    const RecorderOutcome &busy = outcomes.at(2);
    // A lock held elsewhere has a result of its own, apart from failed. The summary below names
    // this recorder by its port, where the refused one goes by its cpu id.
    EXPECT_EQ(busy.result, RecorderOutcome::Result::busy);
    EXPECT_EQ(busy.reason, "another program is using the recorder");
    EXPECT_EQ(runningVersion(3), "1.1.0");

    // Upload progress is told per recorder, for the one that got that far.
    ASSERT_FALSE(progressed.isEmpty());
    // The first argument of the signal is the recorder's index: 0 is the one whose upload went
    // through.
    EXPECT_EQ(progressed.last().at(0).toInt(), 0);

    EXPECT_EQ(summaryText(RecorderAction::update, outcomes),
              "1 of 3 updated; 3000000002: " + refused.reason + "; " + busy.port +
                  ": another program is using the recorder");
}

TEST(SeveralRecorders, AnImageIsCheckedOnceBeforeAnyRecorderGetsIt) {
    SimulatedRecorder first;
    SmpSimulator simulator(2);
    ASSERT_EQ(simulator.ports().size(), 2) << simulator.errors().toStdString();
    QTemporaryDir dir;
    const QString notAnImage = dir.filePath("notes.bin");
    // 4096 bytes are more than a header, so the file is turned down for its content, not for its
    // length.
    test::writeFile(notAnImage, QByteArray(4096, 'x'));
    SeveralRecorders several(nativeOptions());
    QSignalSpy stages(&several, &SeveralRecorders::stageStarted);
    const QList<RecorderOutcome> outcomes =
        QCoro::waitFor(several.run(RecorderAction::update, simulator.ports(), notAnImage));
    ASSERT_EQ(outcomes.size(), 2);
    for (const RecorderOutcome &outcome : outcomes) {
        EXPECT_EQ(outcome.result, RecorderOutcome::Result::failed);
        EXPECT_TRUE(outcome.reason.contains("not a firmware image"))
            << outcome.reason.toStdString();
    }
    // Not even read.
    EXPECT_TRUE(stages.isEmpty());
    EXPECT_EQ(runningVersion(1), "1.1.0");
}

TEST(SeveralRecorders, ClockAndRegistrationPerRecorder) {
    SimulatedRecorder first;
    test::changeRecorder(2, {});
    SmpSimulator simulator(2);
    ASSERT_EQ(simulator.ports().size(), 2) << simulator.errors().toStdString();
    SeveralRecorders several(nativeOptions());

    const QList<RecorderOutcome> clocks =
        QCoro::waitFor(several.run(RecorderAction::syncClock, simulator.ports()));
    ASSERT_EQ(clocks.size(), 2);
    for (int number = 1; number <= 2; ++number) {
        const RecorderOutcome &outcome = clocks.at(number - 1);
        EXPECT_EQ(outcome.result, RecorderOutcome::Result::done) << outcome.reason.toStdString();
        EXPECT_EQ(outcome.clockSetAt, "2026-12-18T01:02:03+01:00");
        EXPECT_FALSE(stateOf(number).value("clock").toString().isEmpty()) << number;
    }
    EXPECT_EQ(summaryText(RecorderAction::syncClock, clocks), "2 of 2 had their clock set");

    // The server knows the first recorder and refuses the second.
    const RegisterRecorder registrar = [](QString cpuID) -> QCoro::Task<RegistrationAnswer> {
        // An exception from the registrar must end in a failed outcome with its text as the
        // reason, without spoiling the first recorder's result. The true in the answer is what
        // becomes "already registered".
        if (cpuID == u"3000000002")
            throw NoElementError();
        co_return RegistrationAnswer{true, "device-" + cpuID};
    };
    const QList<RecorderOutcome> registered =
        QCoro::waitFor(several.run(RecorderAction::registration, simulator.ports(), {}, registrar));
    ASSERT_EQ(registered.size(), 2);
    EXPECT_EQ(registered.at(0).registration, "already registered");
    EXPECT_EQ(registered.at(0).deviceId, "device-3735928559");
    EXPECT_EQ(registered.at(1).result, RecorderOutcome::Result::failed);
    EXPECT_EQ(registered.at(1).reason, "the registration failed: No element");
    EXPECT_EQ(summaryText(RecorderAction::registration, registered),
              "1 of 2 registered; 3000000002: the registration failed: No element");
}

TEST(SeveralRecorders, AReadingWaitsForTheAppsOwnCheckInsteadOfCallingTheRecorderUnreadable) {
    SimulatedRecorder first;
    SmpSimulator simulator(1);
    ASSERT_EQ(simulator.ports().size(), 1) << simulator.errors().toStdString();
    const QString port = simulator.ports().at(0);

    // The window's connection check has the recorder when the list is read; asked to step
    // aside, it ends its try a moment later.
    RecorderClaim check = recorder_access::claimForCheck(port, lockEachOperation());
    ASSERT_TRUE(check.granted());
    bool askedToYield = false;
    QObject::connect(&check.lease->yieldRequest(), &StopRequest::requested,
                     &check.lease->yieldRequest(), [&] {
                         askedToYield = true;
                         // The lease is given up 50 ms after the request, not at once, so the
                         // reading has to wait for it. The timer can fire because waitFor below
                         // runs the event loop.
                         QTimer::singleShot(50ms, [&check] { check.lease.reset(); });
                     });

    const RecorderReading reading =
        QCoro::waitFor(readRecorder(port, lockEachOperation(), nativeOptions().access));
    // Without this line, a reading that paid no heed to the lease would pass as well.
    EXPECT_TRUE(askedToYield);
    const device_state::Connected *connected = reading.state.connected();
    ASSERT_NE(connected, nullptr) << reading.problem.toStdString();
    EXPECT_EQ(connected->cpuID, "3735928559");
}

TEST(SeveralRecorders, TheSessionRecordAsCsv) {
    RecorderOutcome done;
    done.port = "/dev/qorvin-recorder-A1";
    done.cpuID = "3735928559";
    done.versionBefore = "1.1.0";
    done.versionAfter = "2.0.0";
    done.clockSetAt = "2026-12-18T01:02:03+01:00";
    done.result = RecorderOutcome::Result::done;
    RecorderOutcome failed;
    // The comma in the port, and the quotes and line break in the reason, are there to force
    // quoting.
    failed.port = "/tmp/a,b";
    failed.result = RecorderOutcome::Result::failed;
    failed.reason = "the recorder said \"no\"\ntwice";
    const QByteArray expected =
        "cpu id,port,version before,version after,clock set at,registration,device id,result,"
        "reason\r\n"
        "3735928559,/dev/qorvin-recorder-A1,1.1.0,2.0.0,2026-12-18T01:02:03+01:00,,,done,\r\n"
        ",\"/tmp/a,b\",,,,,,failed,\"the recorder said \"\"no\"\"\ntwice\"\r\n";
    // Fields with a comma, quote or line break are put in quotes and inner quotes are doubled;
    // plain ones stay bare. The second row has five empty fields between port and result, so the
    // columns line up even where nothing was learned. The line break within the reason is kept as
    // it is, while the rows end in a carriage return and line feed.
    EXPECT_EQ(outcomesCsv({done, failed}), expected);

    QTemporaryDir dir;
    const QString report = dir.filePath("session.csv");
    // The older content must be replaced as a whole, not added to. An empty return value means
    // success.
    test::writeFile(report, "older");
    EXPECT_EQ(saveOutcomesCsv(report, {done, failed}), "");
    EXPECT_EQ(test::readFile(report), expected);
    // A report that cannot be written says why and leaves what is there.
    EXPECT_FALSE(saveOutcomesCsv(dir.path(), {done}).isEmpty());
    // Here the parent folder is missing; in the call before, the target is itself a folder.
    EXPECT_FALSE(saveOutcomesCsv(dir.filePath("missing/session.csv"), {done}).isEmpty());
    EXPECT_EQ(test::readFile(report), expected);
}

} // namespace
} // namespace qorvin
