/*
 * Runs firmware updates and rollbacks through FirmwareCubit against a simulated recorder and
 * compares the published states, the commands received and the recorder's final contents. An
 * update uploads, lists, tests, resets, polls with echo, confirms and sets the clock; a rollback
 * does the same without the upload. The sequence tests create the recorder first, then the cubit,
 * and drive the coroutine to its end before looking at results. Faults are injected through the
 * recorder's `failures` entry or through the cubit's options. The last two tests need no recorder
 * and check hash parsing and state texts.
 */
#include "device/firmware/firmware_cubit.h"

#include "support/console_capture.h"
#include "support/simulated_recorder.h"
#include "support/test_support.h"
#include "test_paths.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using namespace std::chrono_literals;
using test::SimulatedRecorder;
using Progress = FirmwareUpdateProgress;
using Error = FirmwareErrorType;

// Milliseconds, as qWaitFor expects. It is only an upper bound: a wait returns as soon as its
// condition holds.
constexpr int kPatience = 60000;

// A negative `times` leaves the key out, and the command then keeps failing. With 3, the first
// three matching commands fail and the fourth succeeds.
QJsonObject failure(const QString &command, const QString &stderrText, int times = -1) {
    QJsonObject entry{{"command", command}, {"stderr", stderrText}};
    if (times >= 0)
        entry.insert("times", times);
    return entry;
}

// Every state the holder publishes, in order.
struct Published {
    // Create this before starting an operation, or its first states are missed. The lambda keeps
    // `this`, so the object must stay in place for as long as the cubit can still change state.
    explicit Published(FirmwareCubit &cubit) {
        QObject::connect(&cubit, &StateHolderBase::changed, &cubit,
                         [this, &cubit] { states.push_back(cubit.state()); });
    }
    std::vector<FirmwareState> states;
};

// The states with `now` cleared, so sequences compare without the clock.
std::vector<FirmwareState> withoutTime(std::vector<FirmwareState> states) {
    for (FirmwareState &state : states) {
        // The new state is built from `loading` before the assignment overwrites the object it
        // points into. The kind stays the same, so a replaced update state does not match the
        // rollback check below.
        if (const auto *loading = state.as<firmware_state::UpdateLoading>())
            state = FirmwareState::updateLoading(loading->percentage, loading->progress, 0);
        if (const auto *loading = state.as<firmware_state::RollbackLoading>())
            state = FirmwareState::rollbackLoading(loading->percentage, loading->progress, 0);
    }
    return states;
}

// Comparing these texts is only as strict as toString(), which includes percentage, progress, time
// and error reason. Sequences with loading states therefore go through withoutTime() first, unless
// the clock is controlled.
QStringList texts(const std::vector<FirmwareState> &states) {
    QStringList out;
    for (const FirmwareState &state : states)
        out << state.toString();
    return out;
}

FirmwareCubitOptions quickOptions() {
    FirmwareCubitOptions options;
    // The pause between two echo requests while a reset recorder restarts. A short one keeps the
    // polling from dominating the running time.
    options.echoPeriod = 20ms;
    return options;
}

// Lets an ordinary test function wait for a coroutine. A timeout fails the test, but ASSERT_TRUE
// returns only from this helper, so the caller's next lines still run.
void runToEnd(QCoro::Task<> task) {
    bool done = false;
    // The task is a parameter, not a capture, because parameters live in the coroutine's frame
    // while the lambda object is gone after this statement.
    [](QCoro::Task<> inner, bool &flag) -> QCoro::Task<> {
        co_await inner;
        flag = true;
    }(std::move(task), done);
    // qWaitFor keeps processing events, which the timers and processes behind the coroutine need
    // in order to resume it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kPatience));
}

class FirmwareSequences : public ::testing::Test {
protected:
    // Writes an image file and remembers its hash under the version, so a test can predict the
    // arguments of `image test` and `image confirm`. The file name contains a space, so uploading
    // it also covers such paths.
    QString image(const QString &version) {
        const QString path = dir_.path() + "/firmware " + version + ".bin";
        hashes_[version] = test::makeFirmwareImage(path, version);
        return path;
    }
    // Gives an empty string for a version that image() has not yet written in this test.
    QString hashOf(const QString &version) const { return hashes_.value(version); }

    // Removed together with the fixture, so the images and scripts written here last exactly as
    // long as the test.
    QTemporaryDir dir_;
    QMap<QString, QString> hashes_;
};

TEST_F(FirmwareSequences, UpdateRunsTheNewImageAndConfirmsIt) {
    SimulatedRecorder recorder;
    const QString path = image("2.0.0");
    FirmwareCubit cubit(quickOptions());
    Published published(cubit);
    test::ConsoleCapture console;

    runToEnd(cubit.startFirmwareUpdate(path, test::simulatorConn()));

    // The whole update publishes a single loading state, at 5 percent; unlike a rollback, it
    // reports no later steps.
    EXPECT_EQ(texts(withoutTime(published.states)),
              texts({FirmwareState::updateLoading(5, Progress::upload, 0),
                     FirmwareState::updateSuccess()}));
    const QString hash = hashOf("2.0.0");
    // `image test` only selects the image for the next boot, so the reset must follow it. The
    // confirmation waits until the restarted recorder has answered the echo, because it makes the
    // running image permanent.
    EXPECT_EQ(recorder.calls(),
              (QStringList{"image upload " + path, "image list", "image test " + hash, "reset",
                           "echo hello", "image confirm " + hash, "datetime now"}));
    // Slot 0 is the running slot, so the uploaded version must have moved there from slot 1.
    const QJsonObject running = recorder.state().value("slots").toArray().at(0).toObject();
    EXPECT_EQ(running.value("version").toString(), "2.0.0");
    EXPECT_TRUE(running.value("confirmed").toBool());
    EXPECT_FALSE(recorder.state().value("clock").toString().isEmpty());
    for (const char *line :
         {"uploading file", "listing uploaded file", "slotHashes", "testing uploaded file",
          "resetting device", "confirming uploaded file"})
        EXPECT_EQ(console.count(line), 1) << line;
}

TEST_F(FirmwareSequences, RollbackSwapsBackToTheStoredImage) {
    SimulatedRecorder recorder;
    FirmwareCubit cubit(quickOptions());
    Published published(cubit);
    test::ConsoleCapture console;

    runToEnd(cubit.startFirmwareRollback(test::simulatorConn()));

    // Each loading state is published before its command: 0 before the list, 20 before the test,
    // 40 before the reset, 60 before the confirmation, 80 before the clock. The first one is
    // labelled `upload` although a rollback uploads nothing.
    EXPECT_EQ(texts(withoutTime(published.states)),
              texts({FirmwareState::rollbackLoading(0, Progress::upload, 0),
                     FirmwareState::rollbackLoading(20, Progress::list, 0),
                     FirmwareState::rollbackLoading(40, Progress::reset, 0),
                     FirmwareState::rollbackLoading(60, Progress::confirm, 0),
                     FirmwareState::rollbackLoading(80, Progress::time, 0),
                     FirmwareState::rollbackSuccess()}));
    // The hash the simulator lists for the image in slot 1 when it starts with its default
    // contents.
    const QString stored(64, u'b');
    EXPECT_EQ(recorder.calls(),
              (QStringList{"image list", "image test " + stored, "reset", "echo hello",
                           "image confirm " + stored, "datetime now"}));
    // The two versions have changed places: 1.0.0 came from slot 1 and now runs, while 1.1.0 is
    // kept in slot 1 for another rollback.
    const QJsonArray images = recorder.state().value("slots").toArray();
    EXPECT_EQ(images.at(0).toObject().value("version").toString(), "1.0.0");
    EXPECT_TRUE(images.at(0).toObject().value("confirmed").toBool());
    EXPECT_EQ(images.at(1).toObject().value("version").toString(), "1.1.0");
    EXPECT_TRUE(console.lines().filter("image").isEmpty()) << "the rollback logs nothing";
}

TEST_F(FirmwareSequences, LoadingStatesCarryTheTimeOfPublication) {
    SimulatedRecorder recorder;
    FirmwareCubitOptions options = quickOptions();
    qint64 clock = 1000;
    // Each reading moves the clock by 7, so five loading states give 1007 to 1035 in even steps. A
    // second reading for one state would show up as a gap of 14.
    options.now = [&clock] { return clock += 7; };
    FirmwareCubit cubit(options);
    Published published(cubit);
    runToEnd(cubit.startFirmwareRollback(test::simulatorConn()));
    std::vector<qint64> times;
    for (const FirmwareState &state : published.states)
        if (const auto *loading = state.as<firmware_state::RollbackLoading>())
            times.push_back(loading->now);
    EXPECT_EQ(times, (std::vector<qint64>{1007, 1014, 1021, 1028, 1035}));
}

TEST_F(FirmwareSequences, UpdateEndsAtTheFirstFailingCommand) {
    struct Case {
        const char *failing;
        int callsMade;
    };
    // The count includes the failing command itself. It jumps from 4 for the reset to 6 for the
    // confirmation because one `echo hello` lies between them.
    const std::vector<Case> cases{
        {"image upload", 1}, {"image list", 2},    {"image test", 3},
        {"reset", 4},        {"image confirm", 6}, {"datetime", 7},
    };
    const QString path = image("2.0.0");
    for (const Case &c : cases) {
        // A new recorder for each case, so neither the slots nor the list of calls carries over
        // from the case before.
        SimulatedRecorder recorder({{"failures", QJsonArray{failure(c.failing, "Error: 3")}}});
        FirmwareCubit cubit(quickOptions());
        Published published(cubit);
        runToEnd(cubit.startFirmwareUpdate(path, test::simulatorConn()));
        // Whichever command fails, the reason is `update`. `unknown` is left for endings without a
        // failed command, such as a missing slot hash.
        EXPECT_EQ(texts(withoutTime(published.states)),
                  texts({FirmwareState::updateLoading(5, Progress::upload, 0),
                         FirmwareState::updateError(Error::update)}))
            << c.failing;
        const QStringList calls = recorder.calls();
        EXPECT_EQ(calls.size(), c.callsMade) << c.failing << calls.join(" | ").toStdString();
        // Compared by prefix, since the recorded call also holds arguments such as the path or the
        // hash.
        EXPECT_TRUE(calls.last().startsWith(c.failing)) << c.failing;
    }
}

TEST_F(FirmwareSequences, RollbackEndsAtTheFirstFailingCommand) {
    struct Case {
        const char *failing;
        std::vector<int> percentages;
    };
    // The last percentage belongs to the step that fails: a failing reset has already published
    // 40, but 60 must not follow.
    const std::vector<Case> cases{
        {"image list", {0}},
        {"image test", {0, 20}},
        {"reset", {0, 20, 40}},
        {"image confirm", {0, 20, 40, 60}},
        {"datetime", {0, 20, 40, 60, 80}},
    };
    for (const Case &c : cases) {
        SimulatedRecorder recorder({{"failures", QJsonArray{failure(c.failing, "Error: 3")}}});
        FirmwareCubit cubit(quickOptions());
        Published published(cubit);
        runToEnd(cubit.startFirmwareRollback(test::simulatorConn()));
        std::vector<int> percentages;
        for (const FirmwareState &state : published.states)
            if (const auto *loading = state.as<firmware_state::RollbackLoading>())
                percentages.push_back(loading->percentage);
        EXPECT_EQ(percentages, c.percentages) << c.failing;
        EXPECT_EQ(published.states.back(), FirmwareState::rollbackError(Error::rollback))
            << c.failing;
        EXPECT_TRUE(recorder.calls().last().startsWith(c.failing)) << c.failing;
    }
}

// Stands in for the client and lists only slot 0 whatever the recorder holds.
QString clientListingOnlySlotZero(const QString &dir) {
    const QString path = dir + "/mcumgr-slot0";
    // The loop leaves the last two arguments in `last`, so connection options before `image list`
    // do not matter. That command is answered here and never reaches the simulator, which
    // therefore does not record it; anything else is handed over unchanged by `exec`.
    test::writeFile(path, "#!/bin/sh\n"
                          "for word in \"$@\"; do last=\"$prev $word\"; prev=$word; done\n"
                          "if [ \"$last\" = \"image list\" ]; then\n"
                          "  printf 'Images:\\n image=0 slot=0\\n    version: 1.1.0\\n"
                          "    bootable: true\\n    flags: active confirmed\\n"
                          "    hash: aaaa\\nSplit status: N/A (0)\\n'\n"
                          "  exit 0\nfi\n"
                          "exec '" QORVIN_BUILD_TOOLS_DIR "/../../demo-tools/mcumgr-simulator' "
                          "\"$@\"\n");
    // The script is started as a program and so needs the execute bit; the permissions it already
    // has are kept.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

TEST_F(FirmwareSequences, NoSlotOneHashEndsBeforeAnyImageTest) {
    SimulatedRecorder recorder;
    const QString path = image("2.0.0");
    const QString client = clientListingOnlySlotZero(dir_.path());
    FirmwareCubitOptions options = quickOptions();
    options.mcumgrPath = [client]() -> QCoro::Task<QString> { co_return client; };

    FirmwareCubit update(options);
    runToEnd(update.startFirmwareUpdate(path, test::simulatorConn()));
    EXPECT_EQ(update.state(), FirmwareState::updateError(Error::unknown));
    // The list was answered by the script, so only the upload is recorded. No `image test` may
    // follow, as there is no hash to give it.
    EXPECT_EQ(recorder.calls(), QStringList{"image upload " + path});

    FirmwareCubit rollback(options);
    Published published(rollback);
    runToEnd(rollback.startFirmwareRollback(test::simulatorConn()));
    // The state at 20 percent still appears because the list command itself succeeded; only the
    // search for slot 1 in its output came up empty.
    EXPECT_EQ(texts(withoutTime(published.states)),
              texts({FirmwareState::rollbackLoading(0, Progress::upload, 0),
                     FirmwareState::rollbackLoading(20, Progress::list, 0),
                     FirmwareState::rollbackError(Error::unknown)}));
    // The recorder is the same one as for the update, so an unchanged list means that the rollback
    // sent it nothing.
    EXPECT_EQ(recorder.calls(), QStringList{"image upload " + path});
}

TEST_F(FirmwareSequences, RestartedRecorderIsAskedOncePerPeriodUntilItAnswers) {
    SimulatedRecorder recorder(
        {{"failures", QJsonArray{failure("echo", "Error: NMP timeout", 3)}}});
    const QString path = image("2.0.0");
    FirmwareCubit cubit(quickOptions());
    runToEnd(cubit.startFirmwareUpdate(path, test::simulatorConn()));
    EXPECT_EQ(cubit.state(), FirmwareState::updateSuccess());
    const QStringList calls = recorder.calls();
    // Skips upload, list and test. Three echoes fail and the fourth is answered, which gives four
    // in a row before the confirmation.
    EXPECT_EQ(calls.mid(3),
              (QStringList{"reset", "echo hello", "echo hello", "echo hello", "echo hello",
                           "image confirm " + hashOf("2.0.0"), "datetime now"}));
}

TEST_F(FirmwareSequences, RecorderThatNeverComesBackEndsTheWait) {
    const QJsonArray silent{failure("echo", "Error: NMP timeout")};
    const QString path = image("2.0.0");
    FirmwareCubitOptions options = quickOptions();
    // Long enough for repeated echoes at 20 ms, yet short enough for the test to reach the limit
    // quickly.
    options.restartWaitLimit = 300ms;
    {
        SimulatedRecorder recorder({{"failures", silent}});
        FirmwareCubit cubit(options);
        runToEnd(cubit.startFirmwareUpdate(path, test::simulatorConn()));
        EXPECT_EQ(cubit.state(), FirmwareState::updateError(Error::unknown));
        // The wait was given up without a confirmation: an image that never answered must not be
        // made permanent.
        EXPECT_EQ(recorder.calls().last(), "echo hello");
    }
    {
        SimulatedRecorder recorder({{"failures", silent}});
        FirmwareCubit cubit(options);
        runToEnd(cubit.startFirmwareRollback(test::simulatorConn()));
        EXPECT_EQ(cubit.state(), FirmwareState::rollbackError(Error::unknown));
        EXPECT_EQ(recorder.calls().last(), "echo hello");
    }
}

TEST_F(FirmwareSequences, ResetAndClockPublishOnlyFailures) {
    SimulatedRecorder recorder;
    FirmwareCubit cubit(quickOptions());
    Published published(cubit);
    runToEnd(cubit.reset(test::simulatorConn()));
    runToEnd(cubit.setTime(test::simulatorConn()));
    // Success leaves no trace in the state, so a caller learns of it only from the task ending. A
    // reset on its own also sends no echo afterwards, as the calls below show.
    EXPECT_TRUE(published.states.empty());
    EXPECT_EQ(recorder.calls(), (QStringList{"reset", "datetime now"}));

    // Added while the recorder is running, so the same cubit first sees the clock command succeed
    // and then sees it fail.
    recorder.change({{"failures", QJsonArray{failure("datetime", "Error: 1")}}});
    runToEnd(cubit.setTime(test::simulatorConn()));
    runToEnd(cubit.setTime(test::simulatorConn()));
    EXPECT_EQ(texts(published.states), texts({FirmwareState::updateError(Error::time)}))
        << "an equal failure is not published again";
}

TEST_F(FirmwareSequences, FailedResetAfterFailedUpdateIsPublished) {
    SimulatedRecorder recorder(
        {{"failures", QJsonArray{failure("image upload", "Error: 3"), failure("reset", "E")}}});
    const QString path = image("2.0.0");
    FirmwareCubit cubit(quickOptions());
    runToEnd(cubit.startFirmwareUpdate(path, test::simulatorConn()));
    EXPECT_EQ(cubit.state(), FirmwareState::updateError(Error::update));
    runToEnd(cubit.reset(test::simulatorConn()));
    // Both states are update errors and differ only in their reason. That difference is enough to
    // count as a change, so the second failure replaces the first.
    EXPECT_EQ(cubit.state(), FirmwareState::updateError(Error::reset));
}

TEST_F(FirmwareSequences, ClientThatCannotBeStarted) {
    SimulatedRecorder recorder;
    const QString missing = dir_.path() + "/no-such-mcumgr";
    FirmwareCubitOptions options = quickOptions();
    options.mcumgrPath = [missing]() -> QCoro::Task<QString> { co_return missing; };
    // The tool alone: automatically, the native client would take over.
    options.transport = RecorderTransport::mcumgr;
    FirmwareCubit cubit(options);
    runToEnd(cubit.startFirmwareUpdate(image("2.0.0"), test::simulatorConn()));
    // A client that cannot be started gives `unknown`, while a client that runs and reports a
    // failure gives `update`. The reset and clock calls further down make no such distinction and
    // keep their own reasons.
    EXPECT_EQ(cubit.state(), FirmwareState::updateError(Error::unknown));
    runToEnd(cubit.startFirmwareRollback(test::simulatorConn()));
    EXPECT_EQ(cubit.state(), FirmwareState::rollbackError(Error::unknown));
    // Started without anyone waiting, so the failure becomes a state, never a lost error.
    runToEnd(cubit.reset(test::simulatorConn()));
    EXPECT_EQ(cubit.state(), FirmwareState::updateError(Error::reset));
    runToEnd(cubit.setTime(test::simulatorConn()));
    EXPECT_EQ(cubit.state(), FirmwareState::updateError(Error::time));
}

TEST_F(FirmwareSequences, NothingButAFirmwareImageIsSent) {
    const QString text = dir_.path() + "/notes.bin";
    test::writeFile(text, "Release notes, not firmware.\n");
    const QString cut = dir_.path() + "/cut.bin";
    // The first 600 bytes of a real image: the beginning is genuine, but the rest is missing.
    test::writeFile(cut, test::readFile(image("2.0.0")).left(600));
    const QString huge = dir_.path() + "/huge.bin";
    test::writeFile(huge, test::readFile(image("2.0.0")));
    // Starts as a genuine image as well, but is stretched to 209715200 bytes, so its beginning
    // alone must not be enough to accept it.
    ASSERT_TRUE(QFile::resize(huge, 200LL * 1024 * 1024));
    // The last entry is the directory itself, a path that exists but is not a file.
    for (const QString &path : {text, cut, huge, dir_.path() + "/missing.bin", dir_.path()}) {
        SimulatedRecorder recorder;
        FirmwareCubit cubit(quickOptions());
        Published published(cubit);
        runToEnd(cubit.startFirmwareUpdate(path, test::simulatorConn()));
        // The error is the only state, without a loading state before it, so the file is checked
        // before the update counts as started.
        EXPECT_EQ(texts(published.states), texts({FirmwareState::updateError(Error::notAnImage)}))
            << path.toStdString();
        EXPECT_TRUE(recorder.calls().isEmpty()) << path.toStdString();
    }
}

// Another program has the recorder: every operation is refused before it sends anything, and
// the recorder is free again after one ends. Operations in this process take turns instead.
TEST_F(FirmwareSequences, OneOperationOnTheRecorderAtATime) {
    const QString path = image("2.0.0");
    struct Case {
        const char *what;
        std::function<QCoro::Task<>(FirmwareCubit &)> start;
        FirmwareState refused;
    };
    const std::vector<Case> cases{
        {"update",
         [&](FirmwareCubit &cubit) {
             return cubit.startFirmwareUpdate(path, test::simulatorConn());
         },
         FirmwareState::updateError(Error::busy)},
        {"rollback",
         [](FirmwareCubit &cubit) { return cubit.startFirmwareRollback(test::simulatorConn()); },
         FirmwareState::rollbackError(Error::busy)},
        {"reset", [](FirmwareCubit &cubit) { return cubit.reset(test::simulatorConn()); },
         FirmwareState::updateError(Error::busy)},
        {"clock", [](FirmwareCubit &cubit) { return cubit.setTime(test::simulatorConn()); },
         FirmwareState::updateError(Error::busy)},
    };
    for (const Case &c : cases) {
        SimulatedRecorder recorder;
        // Stands for the other program by holding the lock on the port that the operations below
        // use.
        std::shared_ptr<RecorderLock> other = RecorderLock::tryAcquire("/dev/ttySIM0");
        ASSERT_TRUE(other && other->held());
        FirmwareCubit cubit(quickOptions());
        Published published(cubit);
        runToEnd(c.start(cubit));
        EXPECT_EQ(texts(published.states), texts({c.refused})) << c.what;
        EXPECT_TRUE(recorder.calls().isEmpty()) << c.what;

        // Dropping the last pointer frees the port. A new cubit then repeats the operation, so its
        // recorded states start out empty.
        other.reset();
        FirmwareCubit again(quickOptions());
        Published after(again);
        runToEnd(c.start(again));
        EXPECT_FALSE(recorder.calls().isEmpty()) << c.what;
        for (const FirmwareState &state : after.states)
            EXPECT_NE(state, c.refused) << c.what;
        // The lock taken here is a temporary that is released at the end of the statement, so it
        // does not block the next case.
        EXPECT_TRUE(RecorderLock::tryAcquire("/dev/ttySIM0")) << c.what << " gave it back";
    }

    // Two holders in one process: the second waits its turn, then runs.
    SimulatedRecorder recorder({{"restartSeconds", 1}});
    FirmwareCubit first(quickOptions());
    FirmwareCubit second(quickOptions());
    bool firstDone = false;
    // Starts the update without waiting for it. QCoro tasks run at once up to their first
    // suspension, so the update is under way before the rollback is started.
    [](QCoro::Task<> task, bool &done) -> QCoro::Task<> {
        co_await task;
        done = true;
    }(first.startFirmwareUpdate(path, test::simulatorConn()), firstDone);
    runToEnd(second.startFirmwareRollback(test::simulatorConn()));
    EXPECT_TRUE(firstDone) << "the rollback waited for the update";
    EXPECT_EQ(first.state(), FirmwareState::updateSuccess());
    EXPECT_EQ(second.state(), FirmwareState::rollbackSuccess());
    const QStringList calls = recorder.calls();
    EXPECT_EQ(calls.filter("image test").size(), 2);
    // The update lists images only once, so the last `image list` belongs to the rollback, and the
    // first `datetime now` is the end of the update.
    EXPECT_LT(calls.indexOf("datetime now"), calls.lastIndexOf("image list"))
        << "the update's last command came before the rollback's first";
}

// A command that never ends is stopped at its time limit and ends its operation as the failing
// command it is; an upload is given time by its size, so a slow one still succeeds.
TEST_F(FirmwareSequences, ACommandThatNeverEndsEndsItsOperation) {
    const QString path = image("2.0.0");
    // The command gets a delay instead of an error text. 600 seconds is far beyond the limit of 2
    // seconds set below, so only the time limit can end it.
    const auto hang = [](const char *command, int seconds) {
        return QJsonArray{QJsonObject{{"command", command}, {"delay", seconds}}};
    };
    struct Case {
        const char *what;
        QJsonArray faults;
        std::function<QCoro::Task<>(FirmwareCubit &)> start;
        qint64 uploadBytesPerSecond;
        FirmwareState end;
    };
    const auto update = [&](FirmwareCubit &cubit) {
        return cubit.startFirmwareUpdate(path, test::simulatorConn());
    };
    const auto rollback = [](FirmwareCubit &cubit) {
        return cubit.startFirmwareRollback(test::simulatorConn());
    };
    // At this rate the extra time for the image's size is next to nothing, so an upload is stopped
    // about as early as other commands.
    const qint64 quick = 1000000000;
    const std::vector<Case> cases{
        {"upload", hang("image upload", 600), update, quick,
         FirmwareState::updateError(Error::update)},
        {"list after the upload", hang("image list", 600), update, quick,
         FirmwareState::updateError(Error::update)},
        {"confirmation", hang("image confirm", 600), update, quick,
         FirmwareState::updateError(Error::update)},
        {"rollback's test", hang("image test", 600), rollback, quick,
         FirmwareState::rollbackError(Error::rollback)},
        {"reset", hang("reset", 600),
         [](FirmwareCubit &cubit) { return cubit.reset(test::simulatorConn()); }, quick,
         FirmwareState::updateError(Error::reset)},
        {"clock", hang("datetime", 600),
         [](FirmwareCubit &cubit) { return cubit.setTime(test::simulatorConn()); }, quick,
         FirmwareState::updateError(Error::time)},
        // 4 kB at 500 B/s: eight more seconds for the upload than for any other command.
        {"a slow upload", hang("image upload", 3), update, 500, FirmwareState::updateSuccess()},
    };
    for (const Case &c : cases) {
        SimulatedRecorder recorder({{"failures", c.faults}});
        FirmwareCubitOptions options = quickOptions();
        options.timeLimits.perCommand = 2s;
        // A 3 second upload would exceed the 2 seconds per command. At 500 B/s, 4 kB adds 8
        // seconds, so the limit is about 10 and the upload succeeds.
        options.timeLimits.uploadBytesPerSecond = c.uploadBytesPerSecond;
        FirmwareCubit cubit(options);
        runToEnd(c.start(cubit));
        EXPECT_EQ(cubit.state(), c.end) << c.what;
        // Stopping a hanging command must also free the port, or later operations would be refused
        // as busy.
        EXPECT_TRUE(RecorderLock::tryAcquire("/dev/ttySIM0")) << c.what << " gave it back";
    }
}

TEST(FirmwareCubit, SlotHashesFromImageLists) {
    // The two entries differ in their flags: slot 0 has some and slot 1 has none, so an empty
    // flags line must be accepted too.
    const QString slot0 = " image=0 slot=0\n    version: 1.1.0\n    bootable: true\n"
                          "    flags: active confirmed\n    hash: 0a1b\n";
    const QString slot1 = " image=0 slot=1\n    version: 1.0.0\n    bootable: true\n"
                          "    flags: \n    hash: 2c3d\n";
    struct Case {
        const char *what;
        QString output;
        QMap<QString, QString> hashes;
    };
    // An entry counts only if its lines come in the order version, bootable, flags, hash, its slot
    // is 0 or 1 and its hash is lower-case hex. Others are left out without an error, so callers
    // must expect a slot to be missing from the map.
    const std::vector<Case> cases{
        {"both slots",
         "Images:\n" + slot0 + slot1 + "Split status: N/A (0)\n",
         {{"0", "0a1b"}, {"1", "2c3d"}}},
        {"older client without image=",
         "Images:\n slot=1\n    version: 1.0.0\n"
         "    bootable: true\n    flags: \n    hash: 2c3d\n",
         {{"1", "2c3d"}}},
        {"slot 0 only", "Images:\n" + slot0, {{"0", "0a1b"}}},
        {"a later entry wins", slot1 + QString(slot1).replace("2c3d", "ffff"), {{"1", "ffff"}}},
        {"other slots left out", QString(slot1).replace("slot=1", "slot=2"), {}},
        {"upper-case hash is not a hash", QString(slot1).replace("2c3d", "ABCD"), {}},
        {"lines out of order",
         " image=0 slot=1\n    bootable: true\n    version: 1.0.0\n    flags: \n    hash: 2c3d\n",
         {}},
        {"nothing", "", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FirmwareCubit::getSlotHashes(c.output), c.hashes) << c.what;
}

TEST(FirmwareState, TextForms) {
    // The sequence tests compare states through these texts, so a field dropped from them would
    // also go unnoticed there.
    EXPECT_EQ(FirmwareState::initial().toString(), "FirmwareState.initial()");
    EXPECT_EQ(FirmwareState::updateLoading(5, Progress::upload, 1765000000000).toString(),
              "FirmwareState.updateLoading(percentage: 5, progress: "
              "FirmwareUpdateProgress.upload, now: 1765000000000)");
    EXPECT_EQ(FirmwareState::rollbackError(Error::time).toString(),
              "FirmwareState.rollbackError(message: FirmwareErrorType.time)");
    // The reason is part of equality, which lets a reset failure be published after a different
    // failure of the same kind.
    EXPECT_NE(FirmwareState::updateError(Error::reset), FirmwareState::updateError(Error::time));
    // Neither state carries a value, so the kind alone has to keep them apart.
    EXPECT_NE(FirmwareState::updateSuccess(), FirmwareState::rollbackSuccess());
}

} // namespace
} // namespace qorvin
