#include "device/device_cubit.h"
#include "device/firmware/firmware_cubit.h"
#include "device/util/mcumgr_command.h"
#include "platform/recorder_port_override.h"

#include "support/console_capture.h"
#include "support/simulated_recorder.h"
#include "support/smp_simulator.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace qorvin {
namespace {

using namespace std::chrono_literals;
using test::SimulatedRecorder;
using test::SmpSimulator;

// Far below how long the background work would hold the recorder if it did not step aside
// (a tool run hanging for 10 minutes, a silent recorder given 30 s per try).
constexpr int kPatience = 60000;

// What the application has under way on the recorder when the user acts.
enum class InFlight {
    // A connection check whose tool run hangs on a recorder that does not answer.
    checkOnTheTool,
    // A connection check whose built-in client waits on a recorder that does not answer.
    checkOnTheBuiltInClient,
    // Attach polling: a check a second, as the window polls.
    attachPolling,
    // Another program holds the recorder.
    anotherProgram,
};

enum class UserAction { reset, clock, rollback, update };

const char *nameOf(InFlight what) {
    switch (what) {
    case InFlight::checkOnTheTool:
        return "a check on the tool";
    case InFlight::checkOnTheBuiltInClient:
        return "a check on the built-in client";
    case InFlight::attachPolling:
        return "attach polling";
    case InFlight::anotherProgram:
        return "another program";
    }
    return "";
}

const char *nameOf(UserAction action) {
    switch (action) {
    case UserAction::reset:
        return "reset";
    case UserAction::clock:
        return "sync clock";
    case UserAction::rollback:
        return "rollback";
    case UserAction::update:
        return "update";
    }
    return "";
}

// Holds the recorder's lock from a process of its own (util-linux flock), as another program
// working with the recorder would.
class OtherProgram {
public:
    explicit OtherProgram(const QString &port) {
        const QString lockFile = RecorderLock::lockFile(port);
        QDir().mkpath(QFileInfo(lockFile).absolutePath());
        process_.start(QStringLiteral("flock"),
                       {lockFile, QStringLiteral("sleep"), QStringLiteral("600")});
    }
    ~OtherProgram() {
        process_.kill();
        process_.waitForFinished();
    }
    // Waits until the other program has the lock.
    bool holds(const QString &port) {
        return QTest::qWaitFor([&] { return !RecorderLock::tryAcquire(port); }, kPatience);
    }

private:
    QProcess process_;
};

struct Outcome {
    std::vector<FirmwareState> states;
    bool done = false;
};

void start(FirmwareCubit &cubit, UserAction action, const QString &image, const QStringList &conn,
           Outcome &outcome) {
    QObject::connect(&cubit, &StateHolderBase::changed, &cubit,
                     [&] { outcome.states.push_back(cubit.state()); });
    QCoro::Task<> task = [&]() -> QCoro::Task<> {
        switch (action) {
        case UserAction::reset:
            return cubit.reset(conn);
        case UserAction::clock:
            return cubit.setTime(conn);
        case UserAction::rollback:
            return cubit.startFirmwareRollback(conn);
        case UserAction::update:
            return cubit.startFirmwareUpdate(image, conn);
        }
        return cubit.reset(conn);
    }();
    [](QCoro::Task<> inner, bool &flag) -> QCoro::Task<> {
        co_await inner;
        flag = true;
    }(std::move(task), outcome.done);
}

// How the action ended when it ran: reset and clock publish only failures.
std::optional<FirmwareState> successOf(UserAction action) {
    switch (action) {
    case UserAction::rollback:
        return FirmwareState::rollbackSuccess();
    case UserAction::update:
        return FirmwareState::updateSuccess();
    default:
        return std::nullopt;
    }
}

FirmwareState busyOf(UserAction action) {
    return action == UserAction::rollback ? FirmwareState::rollbackError(FirmwareErrorType::busy)
                                          : FirmwareState::updateError(FirmwareErrorType::busy);
}

// What the application does in the background never keeps the user from the recorder: the
// user's action runs once the check's current try has ended, the check publishes nothing and
// reports no problem, and polling skips its ticks. Only another program makes it "busy".
TEST(UserComesFirst, WhateverTheAppIsDoingTheUsersActionRuns) {
    QTemporaryDir dir;
    const QString image = dir.filePath("firmware 2.0.0.bin");
    test::makeFirmwareImage(image, "2.0.0");
    for (const InFlight what : {InFlight::checkOnTheTool, InFlight::checkOnTheBuiltInClient,
                                InFlight::attachPolling, InFlight::anotherProgram}) {
        for (const UserAction action :
             {UserAction::reset, UserAction::clock, UserAction::rollback, UserAction::update}) {
            SCOPED_TRACE(std::string(nameOf(what)) + " x " + nameOf(action));
            const bool builtIn = what == InFlight::checkOnTheBuiltInClient;
            QJsonObject changes;
            if (what == InFlight::checkOnTheTool)
                changes.insert("failures", QJsonArray{QJsonObject{{"command", "stat qorvin_stats"},
                                                                  {"delay", 600}}});
            const bool lasts = action == UserAction::rollback || action == UserAction::update;
            // The recorder takes 2 s to restart, so the action holds it across the polling's
            // ticks however fast the machine is.
            if (what == InFlight::attachPolling && lasts)
                changes.insert("restartSeconds", 2);
            if (builtIn)
                changes.insert("smpFaults",
                               QJsonArray{QJsonObject{{"command", "stat"}, {"fault", "drop"}}});
            SimulatedRecorder recorder(changes);
            std::unique_ptr<SmpSimulator> smp;
            if (builtIn) {
                smp = std::make_unique<SmpSimulator>();
                ASSERT_FALSE(smp->port().isEmpty()) << smp->errors().toStdString();
            }
            const QStringList conn =
                builtIn ? connectionArguments(smp->port()) : test::simulatorConn();
            test::ConsoleCapture console;

            DeviceCubitOptions deviceOptions;
            deviceOptions.checkOnCreation = false;
            deviceOptions.timeLimits.perCommand = 600s;
            deviceOptions.pollPeriod = 1000ms;
            deviceOptions.pollTicks = 100000;
            if (builtIn) {
                deviceOptions.port = std::make_shared<OverriddenRecorderPort>(smp->port());
                deviceOptions.transport = RecorderTransport::native;
                deviceOptions.native.client.timeout = 30s;
            }
            DeviceCubit device(deviceOptions);
            std::unique_ptr<OtherProgram> other;
            switch (what) {
            case InFlight::checkOnTheTool:
                device.checkForDevice();
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return recorder.calls().contains("stat qorvin_stats"); }, kPatience));
                break;
            case InFlight::checkOnTheBuiltInClient:
                device.checkForDevice();
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return console.count("Connecting to device") == 1; }, kPatience));
                break;
            case InFlight::attachPolling:
                device.onDeviceConnect();
                break;
            case InFlight::anotherProgram:
                other = std::make_unique<OtherProgram>(connectionPort(conn));
                ASSERT_TRUE(other->holds(connectionPort(conn)));
                break;
            }

            FirmwareCubitOptions firmwareOptions;
            firmwareOptions.echoPeriod = 50ms;
            firmwareOptions.restartWaitLimit = 30s;
            if (builtIn) {
                firmwareOptions.transport = RecorderTransport::native;
                firmwareOptions.native.client.timeout = 2s;
            }
            FirmwareCubit firmware(firmwareOptions);
            Outcome outcome;
            start(firmware, action, image, conn, outcome);
            ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.done; }, kPatience));

            if (what == InFlight::anotherProgram) {
                EXPECT_EQ(firmware.state(), busyOf(action));
                EXPECT_TRUE(recorder.calls().isEmpty()) << "nothing was sent";
                continue;
            }
            for (const FirmwareState &state : outcome.states) {
                EXPECT_FALSE(state.as<firmware_state::UpdateError>() ||
                             state.as<firmware_state::RollbackError>())
                    << state.toString().toStdString();
            }
            if (const std::optional<FirmwareState> success = successOf(action)) {
                EXPECT_EQ(firmware.state(), *success);
            }
            if (!builtIn) {
                const QStringList calls = recorder.calls();
                const QString sent = action == UserAction::reset   ? "reset"
                                     : action == UserAction::clock ? "datetime now"
                                                                   : "image confirm";
                EXPECT_TRUE(calls.join(',').contains(sent)) << calls.join(',').toStdString();
            }
            if (what == InFlight::attachPolling && lasts) {
                EXPECT_GT(console.count("this check is skipped", true), 0)
                    << "a tick during the action skipped";
            }
            device.close();
            EXPECT_EQ(device.recorderProblemKind(), RecorderProblemKind::none)
                << device.recorderProblem().toStdString();
            if (what != InFlight::attachPolling) {
                EXPECT_TRUE(device.state().isInitial())
                    << "the check that stepped aside told nothing";
            }
        }
    }
}

} // namespace
} // namespace qorvin
