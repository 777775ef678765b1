/*
 * Runs the native recorder path from end to end against a simulated recorder: a device check,
 * firmware updates, a rollback, injected faults and ports that cannot be used. SimulatedRecorder
 * holds the state the tests inspect, SmpSimulator offers the port the client talks to, and
 * update() drives one FirmwareCubit run and records what it publishes. The recorder is set up
 * before the simulator starts, and a test goes on only if a port came up. Waiting for a task runs
 * the event loop, so signals arrive in the meantime.
 */
#include "device/device_cubit.h"
#include "device/firmware/firmware_cubit.h"
#include "device/recorder/native_recorder_commands.h"
#include "device/smp/smp_commands.h"
#include "device/util/mcumgr_command.h"
#include "platform/recorder_port_override.h"

#include "support/console_capture.h"
#include "support/simulated_recorder.h"
#include "support/smp_simulator.h"
#include "support/test_support.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using namespace std::chrono_literals;
using test::SimulatedRecorder;
using test::SmpSimulator;

// Milliseconds; an upper bound for waits that normally end much sooner, so it costs time just when
// something is stuck.
constexpr int kPatience = 60000;

// Short waits, so a fault shows within seconds, yet long enough for the simulator to answer on
// a busy machine; the first upload chunk may take longer.
NativeRecorderOptions quickNative() {
    NativeRecorderOptions native;
    native.client.timeout = 1500ms;
    native.client.attempts = 2;
    native.upload.firstChunkTimeout = 2000ms;
    return native;
}

// The cubit's own waits are shortened as well: 10 seconds for the restart leave room for the
// simulated one, yet stay well under the 30 seconds the fault test allows for a whole run.
FirmwareCubitOptions nativeFirmware() {
    FirmwareCubitOptions options;
    options.transport = RecorderTransport::native;
    options.native = quickNative();
    options.echoPeriod = 100ms;
    options.restartWaitLimit = 10000ms;
    return options;
}

// Turns published states into text that can be compared. The loading states carry a time, which
// differs from run to run, so they are rebuilt with the time 0; the loop variable is a copy, and
// the recorded states stay as they were.
QStringList states(FirmwareCubit &cubit, std::vector<FirmwareState> *all) {
    QStringList texts;
    for (FirmwareState state : *all) {
        if (const auto *loading = state.as<firmware_state::UpdateLoading>())
            state = FirmwareState::updateLoading(loading->percentage, loading->progress, 0);
        if (const auto *loading = state.as<firmware_state::RollbackLoading>())
            state = FirmwareState::rollbackLoading(loading->percentage, loading->progress, 0);
        texts << state.toString();
    }
    Q_UNUSED(cubit);
    return texts;
}

struct UpdateRun {
    QStringList states;
    qint64 lastAcknowledged = 0;
    qint64 total = 0;
    qint64 elapsedMs = 0;
};

// Runs one update to its end, successful or not, with a cubit of its own. The connections are made
// before the start, so no change during the update is missed; the state the cubit was created with
// is not in the list. Without a progress signal both byte counts stay 0.
UpdateRun update(const QString &port, const QString &image) {
    FirmwareCubit cubit(nativeFirmware());
    std::vector<FirmwareState> published;
    QObject::connect(&cubit, &StateHolderBase::changed, &cubit,
                     [&] { published.push_back(cubit.state()); });
    UpdateRun run;
    QObject::connect(&cubit, &FirmwareCubit::uploadProgress, &cubit,
                     [&run](qint64 acknowledged, qint64 total) {
                         run.lastAcknowledged = acknowledged;
                         run.total = total;
                     });
    QElapsedTimer clock;
    clock.start();
    QCoro::waitFor(cubit.startFirmwareUpdate(image, connectionArguments(port)));
    run.elapsedMs = clock.elapsed();
    run.states = states(cubit, &published);
    return run;
}

// Reads the state anew on each call. Slot 0 holds the running image, slot 1 the other one. An
// absent slot gives an empty object, so a comparison fails instead of crashing.
QJsonObject slotOf(const SimulatedRecorder &recorder, int number) {
    return recorder.state().value("slots").toArray().at(number).toObject();
}

TEST(NativeRecorder, ChecksUpdatesAndRollsBackThroughTheSimulatorsSmpMode) {
    SimulatedRecorder recorder({{"restartSeconds", 1}});
    SmpSimulator simulator;
    ASSERT_FALSE(simulator.port().isEmpty()) << simulator.errors().toStdString();

    // The device check reads everything it shows through the native client.
    DeviceCubitOptions deviceOptions;
    deviceOptions.port = std::make_shared<OverriddenRecorderPort>(simulator.port());
    deviceOptions.transport = RecorderTransport::native;
    deviceOptions.native = quickNative();
    // A check begun on creation would start before the spy is connected, and its end could be
    // missed.
    deviceOptions.checkOnCreation = false;
    DeviceCubit device(deviceOptions);
    QSignalSpy ended(&device, &DeviceCubit::checkEnded);
    device.checkForDevice();
    ASSERT_TRUE(ended.wait(kPatience));
    const device_state::Connected *connected = device.state().connected();
    ASSERT_TRUE(connected) << device.recorderProblem().toStdString();
    EXPECT_EQ(connected->cpuID, "3735928559");
    EXPECT_EQ(connected->voltage, 4012.0);
    EXPECT_EQ(connected->currentVersion, "1.1.0");
    EXPECT_EQ(connected->previousVersion, "1.0.0");

    QTemporaryDir dir;
    const QString image = dir.filePath("recorder-2.0.0.bin");
    const QString hash = test::makeFirmwareImage(image, "2.0.0");
    ASSERT_EQ(hash.size(), 64);

    const UpdateRun updated = update(simulator.port(), image);
    // One loading state and then the success: the bytes sent are told through uploadProgress and
    // cause no further states.
    EXPECT_EQ(updated.states, (QStringList{"FirmwareState.updateLoading(percentage: 5, progress: "
                                           "FirmwareUpdateProgress.upload, now: 0)",
                                           "FirmwareState.updateSuccess()"}));
    // The update swaps the slots: 2.0.0 now runs in slot 0 and is confirmed, while 1.1.0 sits in
    // slot 1, ready for the rollback below.
    EXPECT_EQ(slotOf(recorder, 0).value("version").toString(), "2.0.0");
    EXPECT_EQ(slotOf(recorder, 0).value("hash").toString(), hash);
    EXPECT_TRUE(slotOf(recorder, 0).value("confirmed").toBool());
    EXPECT_EQ(slotOf(recorder, 1).value("version").toString(), "1.1.0");
    EXPECT_FALSE(recorder.state().value("clock").toString().isEmpty());
    EXPECT_EQ(updated.lastAcknowledged, QFileInfo(image).size());
    EXPECT_EQ(updated.total, QFileInfo(image).size());
    // The native path leaves the tool surface's call record alone.
    EXPECT_TRUE(recorder.calls().isEmpty());

    FirmwareCubit rollback(nativeFirmware());
    std::vector<FirmwareState> published;
    QObject::connect(&rollback, &StateHolderBase::changed, &rollback,
                     [&] { published.push_back(rollback.state()); });
    QCoro::waitFor(rollback.startFirmwareRollback(connectionArguments(simulator.port())));
    EXPECT_EQ(states(rollback, &published).last(), "FirmwareState.rollbackSuccess()");
    // The count takes in the final success, so an extra or a lost step on the way there shows
    // here.
    EXPECT_EQ(published.size(), 6u);
    EXPECT_EQ(slotOf(recorder, 0).value("version").toString(), "1.1.0");
    EXPECT_TRUE(slotOf(recorder, 0).value("confirmed").toBool());
    EXPECT_EQ(slotOf(recorder, 1).value("version").toString(), "2.0.0");
}

// Every injected fault ends the update in bounded time: a fault the retries cover goes
// through, the others end in updateError with the running image as it was. A command whose
// answer only comes late has still been carried out (the test mark on the new image).
TEST(NativeRecorder, InjectedFaultsEndInBoundedTimeWithTheStateIntact) {
    // succeeds tells which end is expected; testMarked is the pending flag expected on slot 1 and
    // is looked at after a failure only. The dropped upload answer hits once, so the second try
    // makes up for it, whereas the checksum fault lasts through both tries. The slow answer
    // outlasts two tries of 1500 ms, about 3 seconds, so the client gives up on a command that was
    // carried out.
    const struct {
        const char *name;
        QJsonObject fault;
        bool succeeds;
        bool testMarked;
    } cases[] = {
        {"bad checksum on every list",
         {{"command", "image list"}, {"fault", "badCrc"}},
         false,
         false},
        {"one upload answer dropped",
         {{"command", "image upload"}, {"fault", "drop"}, {"times", 1}},
         true,
         false},
        {"slow test answer",
         // Later than both tries together.
         {{"command", "image test"}, {"fault", "slow"}, {"delay", 8}},
         false,
         true},
        {"error code on test",
         {{"command", "image test"}, {"fault", "rc"}, {"rc", 6}},
         false,
         false},
        {"group error on upload",
         {{"command", "image upload"}, {"fault", "err"}, {"group", 1}, {"rc", 4}},
         false,
         false},
        {"recorder gone mid-upload",
         {{"command", "image upload"}, {"fault", "vanish"}, {"afterOffset", 2000}},
         false,
         false},
        {"back on a new path after reset",
         {{"command", "reset"}, {"fault", "newPath"}},
         true,
         false},
    };
    QTemporaryDir dir;
    const QString image = dir.filePath("recorder-2.0.0.bin");
    test::makeFirmwareImage(image, "2.0.0");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Recorder and simulator are made anew for each case, so a fault or a test mark left by
        // one cannot reach the next. The fault has to be in the recorder's state before the
        // simulator starts.
        SimulatedRecorder recorder({{"smpFaults", QJsonArray{c.fault}}});
        SmpSimulator simulator;
        ASSERT_FALSE(simulator.port().isEmpty()) << simulator.errors().toStdString();
        const UpdateRun run = update(simulator.port(), image);
        EXPECT_LT(run.elapsedMs, 30000);
        if (c.succeeds) {
            EXPECT_EQ(run.states.last(), "FirmwareState.updateSuccess()");
            EXPECT_EQ(slotOf(recorder, 0).value("version").toString(), "2.0.0");
            continue;
        }
        EXPECT_EQ(run.states.last(),
                  "FirmwareState.updateError(message: FirmwareErrorType.update)");
        EXPECT_EQ(slotOf(recorder, 0).value("version").toString(), "1.1.0");
        EXPECT_TRUE(slotOf(recorder, 0).value("confirmed").toBool());
        EXPECT_EQ(slotOf(recorder, 1).value("pending").toBool(), c.testMarked);
    }
}

TEST(NativeRecorder, AFloodOfDamagedFramesCostsOneLogLinePerRequest) {
    // With times set to 1 the flood is spent on the first echo; the second one gets a clean
    // answer.
    SimulatedRecorder recorder({{"smpFaults", QJsonArray{QJsonObject{
                                                  {"command", "echo"},
                                                  {"fault", "flood"},
                                                  {"count", 5000},
                                                  {"times", 1},
                                              }}}});
    SmpSimulator simulator;
    ASSERT_FALSE(simulator.port().isEmpty()) << simulator.errors().toStdString();
    test::ConsoleCapture console;
    // One try with time enough for the flood: its end, the good answer, is the event awaited.
    SmpClientOptions options;
    options.timeout = std::chrono::milliseconds(kPatience);
    options.attempts = 1;
    SmpClient client(simulator.port(), options);
    EXPECT_EQ(QCoro::waitFor(smpEcho(client, QStringLiteral("hi"))), "hi");
    // Having worked through the flood, the client must still match the next answer to its request,
    // and without a further log line.
    EXPECT_EQ(QCoro::waitFor(smpEcho(client, QStringLiteral("again"))), "again");

    EXPECT_EQ(console.count(QStringLiteral("SMP: "), true), 1)
        << console.lines().join('\n').left(2000).toStdString();
    EXPECT_EQ(console.count(QStringLiteral("SMP: 5000 damaged frame(s)"), true), 1);
    EXPECT_EQ(console.count(QStringLiteral("the last: checksum mismatch"), true), 1);
}

TEST(NativeRecorder, SaysWhyThePortCannotBeUsed) {
    SimulatedRecorder recorder;
    SmpSimulator simulator;
    ASSERT_FALSE(simulator.port().isEmpty());

    NativeRecorderCommands missing(QStringLiteral("/dev/no-such-recorder"), quickNative());
    // A port that is not there comes back as a failed reply with a reason, not as an exception.
    const RecorderAnswer<double> gone = QCoro::waitFor(missing.readVoltage());
    EXPECT_EQ(gone.reply.status, RecorderReply::Status::failed);
    EXPECT_TRUE(gone.reply.problem.contains("is not there")) << gone.reply.problem.toStdString();

    // A second client on a port the first holds is told that it is busy.
    NativeRecorderCommands first(simulator.port(), quickNative());
    // This read makes the first client open the port, which it still holds when the second one
    // tries.
    ASSERT_TRUE(QCoro::waitFor(first.readVoltage()).reply.ok());
    NativeRecorderCommands second(simulator.port(), quickNative());
    const RecorderAnswer<double> busy = QCoro::waitFor(second.readVoltage());
    EXPECT_FALSE(busy.reply.ok());
    EXPECT_TRUE(busy.reply.problem.contains("busy")) << busy.reply.problem.toStdString();

    // PermissionError has two meanings: without the right to the device the user is pointed to the
    // group, with it the port is in use elsewhere. The last row shows the general text, which
    // takes in the port name and the reason passed along.
    const struct {
        QSerialPort::SerialPortError error;
        bool permitted;
        const char *says;
    } problems[] = {
        {QSerialPort::PermissionError, false, "\"dialout\" group"},
        {QSerialPort::PermissionError, true, "busy"},
        {QSerialPort::DeviceNotFoundError, true, "is not there"},
        {QSerialPort::OpenError, true, "cannot open the recorder's port /dev/x: why"},
    };
    for (const auto &p : problems)
        EXPECT_TRUE(smpPortProblem("/dev/x", p.error, p.permitted, "why").contains(p.says))
            << p.says;
}

} // namespace
} // namespace qorvin
