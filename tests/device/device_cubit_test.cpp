#include "device/device_cubit.h"
#include "device/models/battery_model.h"
#include "platform/recorder_simulator.h"

#include "support/console_capture.h"
#include "support/simulated_recorder.h"
#include "support/test_support.h"

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using namespace std::chrono_literals;
using test::SimulatedRecorder;

constexpr int kPatience = 60000;

bool waitFor(const std::function<bool()> &condition) {
    return QTest::qWaitFor(condition, kPatience);
}

QJsonObject failure(const QString &command, const QString &stderrText, int times = -1) {
    QJsonObject entry{{"command", command}, {"stderr", stderrText}};
    if (times >= 0)
        entry.insert("times", times);
    return entry;
}

const QStringList kSimulatorConn{"--conntype", "serial", "--connstring",
                                 "dev=/dev/ttySIM0,baud=115200"};

TEST(DeviceCubitWithSimulator, StartUpFindsAndReadsTheRecorder) {
    SimulatedRecorder recorder;
    DeviceCubit cubit;
    ASSERT_TRUE(waitFor([&] { return cubit.state().connected(); }));
    const device_state::Connected &connected = *cubit.state().connected();
    EXPECT_EQ(connected.voltage, 4012);
    EXPECT_EQ(connected.cpuID, "3735928559");
    EXPECT_EQ(connected.currentVersion, "1.1.0");
    EXPECT_EQ(connected.previousVersion, "1.0.0");
    EXPECT_EQ(connected.conn, kSimulatorConn);
    EXPECT_EQ(connected.deviceData, nullptr);
    EXPECT_EQ(recorder.calls(),
              (QStringList{"stat qorvin_stats", "stat cpuinfo_stats", "image list"}));
    EXPECT_TRUE(cubit.recorderProblem().isEmpty());
}

TEST(DeviceCubitWithSimulator, StartUpWithoutRecorderEndsDisconnected) {
    SimulatedRecorder recorder({{"attached", false}});
    DeviceCubit cubit;
    EXPECT_TRUE(cubit.state().isInitial());
    ASSERT_TRUE(waitFor([&] { return cubit.state().isDisconnected(); }));
    EXPECT_TRUE(recorder.calls().isEmpty());
}

TEST(DeviceCubitWithSimulator, WhatTheRecorderReports) {
    struct Case {
        const char *what;
        QJsonObject recorder;
        double voltage;
        QString cpuID;
        QString currentVersion;
        QString previousVersion;
    };
    const QString hash(64, u'c');
    const std::vector<Case> cases{
        {"only slot 0",
         {{"slots", QJsonArray{SimulatedRecorder::slot("2.3.4", hash, true, true), QJsonValue()}}},
         4012,
         "3735928559",
         "2.3.4",
         ""},
        {"no supply voltage", {{"supplyMv", QJsonValue()}}, 0, "3735928559", "1.1.0", "1.0.0"},
        {"no CPU id", {{"cpuid", ""}}, 4012, "", "1.1.0", "1.0.0"},
        {"build numbers",
         {{"slots", QJsonArray{SimulatedRecorder::slot("2.0.1.7", hash, true, true),
                               SimulatedRecorder::slot("1.9.0", hash)}}},
         4012,
         "3735928559",
         "2.0.1",
         "1.9.0"},
        {"no images", {{"slots", QJsonArray{}}}, 4012, "3735928559", "", ""},
    };
    for (const Case &c : cases) {
        SimulatedRecorder recorder(c.recorder);
        DeviceCubit cubit;
        ASSERT_TRUE(waitFor([&] { return cubit.state().connected(); })) << c.what;
        const device_state::Connected &connected = *cubit.state().connected();
        EXPECT_EQ(connected.voltage, c.voltage) << c.what;
        EXPECT_EQ(connected.cpuID, c.cpuID) << c.what;
        EXPECT_EQ(connected.currentVersion, c.currentVersion) << c.what;
        EXPECT_EQ(connected.previousVersion, c.previousVersion) << c.what;
    }
    EXPECT_EQ(getBatteryPercentage(nullptr, 0), "Error");
}

TEST(DeviceCubitWithSimulator, AttachPollingFindsARecorderThatEnumeratesLate) {
    SimulatedRecorder recorder({{"attached", true}, {"enumerateAfterChecks", 1}});
    DeviceCubitOptions options;
    options.pollPeriod = 700ms;
    DeviceCubit cubit(options);
    ASSERT_TRUE(waitFor([&] { return cubit.state().isDisconnected(); }));
    recorder.change({{"enumerateAfterChecks", 2}});
    cubit.onDeviceConnect();
    ASSERT_TRUE(waitFor([&] { return cubit.state().connected(); }));
    EXPECT_FALSE(cubit.isPolling());
    ASSERT_TRUE(waitFor([&] { return !cubit.isChecking(); }));
    EXPECT_GE(recorder.discoveries(), 4);
    EXPECT_LE(recorder.discoveries(), 6);
}

// A command that fails, or that never ends and is stopped at its time limit.
TEST(DeviceCubitWithSimulator, AFailingCommandLeavesTheStateAsItWas) {
    struct Case {
        QString command;
        bool hangs;
        QStringList calls;
        QString consoleLine;
    };
    const std::vector<Case> cases{
        {"stat qorvin_stats", false, {"stat qorvin_stats"}, "Error getting device stats"},
        {"stat cpuinfo_stats",
         false,
         {"stat qorvin_stats", "stat cpuinfo_stats"},
         "Error getting cpu stats"},
        {"image list",
         false,
         {"stat qorvin_stats", "stat cpuinfo_stats", "image list"},
         "Error getting device versions"},
        {"stat qorvin_stats", true, {"stat qorvin_stats"}, "Error getting device stats"},
        {"stat cpuinfo_stats",
         true,
         {"stat qorvin_stats", "stat cpuinfo_stats"},
         "Error getting cpu stats"},
        {"image list",
         true,
         {"stat qorvin_stats", "stat cpuinfo_stats", "image list"},
         "Error getting device versions"},
    };
    for (const Case &c : cases) {
        const QJsonObject fault = c.hangs ? QJsonObject{{"command", c.command}, {"delay", 600}}
                                          : failure(c.command, "Error: 5");
        SimulatedRecorder recorder({{"failures", QJsonArray{fault}}});
        test::ConsoleCapture console;
        DeviceCubitOptions options;
        options.timeLimits.perCommand = 2s;
        DeviceCubit cubit(options);
        ASSERT_TRUE(waitFor([&] { return console.count(c.consoleLine) == 1; }))
            << c.command.toStdString() << c.hangs;
        EXPECT_TRUE(cubit.state().isInitial());
        EXPECT_EQ(recorder.calls(), c.calls);
        EXPECT_EQ(recorder.discoveries(), 1) << "no new check follows";
    }
}

// While another program has the recorder, a check asks it nothing, leaves the state as it is and
// says why.
TEST(DeviceCubitWithSimulator, ACheckLeavesARecorderInUseAlone) {
    SimulatedRecorder recorder;
    std::shared_ptr<RecorderLock> other = RecorderLock::tryAcquire("/dev/ttySIM0");
    ASSERT_TRUE(other && other->held());
    DeviceCubitOptions options;
    options.checkOnCreation = false;
    DeviceCubit cubit(options);
    QSignalSpy ended(&cubit, &DeviceCubit::checkEnded);
    cubit.checkForDevice();
    ASSERT_TRUE(waitFor([&] { return ended.count() == 1; }));
    EXPECT_TRUE(cubit.state().isInitial());
    EXPECT_TRUE(recorder.calls().isEmpty());
    EXPECT_EQ(cubit.recorderProblem(),
              "Another program is using the device. Please wait until it has finished and try "
              "again.");

    other.reset();
    cubit.checkForDevice();
    ASSERT_TRUE(waitFor([&] { return cubit.state().connected(); }));
    EXPECT_TRUE(cubit.recorderProblem().isEmpty());
    EXPECT_TRUE(RecorderLock::tryAcquire("/dev/ttySIM0")) << "the check gave the recorder back";
}

TEST(DeviceCubitWithSimulator, AnNmpErrorOnStatisticsChecksAgainAfterAPause) {
    SimulatedRecorder recorder(
        {{"failures", QJsonArray{failure("stat qorvin_stats", "Error: NMP timeout", 1)}}});
    DeviceCubitOptions options;
    options.nmpRetryDelay = 200ms;
    DeviceCubit cubit(options);
    ASSERT_TRUE(waitFor([&] { return cubit.state().connected(); }));
    EXPECT_EQ(recorder.discoveries(), 2);
    EXPECT_EQ(recorder.calls(), (QStringList{"stat qorvin_stats", "stat qorvin_stats",
                                             "stat cpuinfo_stats", "image list"}));
}

TEST(DeviceCubitWithSimulator, NmpRetriesAreBounded) {
    SimulatedRecorder recorder(
        {{"failures", QJsonArray{failure("stat qorvin_stats", "Error: NMP timeout")}}});
    test::ConsoleCapture console;
    DeviceCubitOptions options;
    options.nmpRetryDelay = 50ms;
    options.nmpRetryLimit = 2;
    DeviceCubit cubit(options);
    ASSERT_TRUE(waitFor([&] { return console.count("Device does not answer", true) == 1; }));
    QTest::qWait(300);
    EXPECT_EQ(recorder.calls(), QStringList(3, "stat qorvin_stats"));
    EXPECT_TRUE(cubit.state().isInitial());
    EXPECT_EQ(console.count("Error getting device stats"), 0);
}

TEST(DeviceCubitWithSimulator, AMissingOrNonExecutableClientIsSaidOncePerCheck) {
    QTemporaryDir dir;
    const QString notExecutable = dir.path() + "/mcumgr_amd64";
    test::writeFile(notExecutable, "#!/bin/sh\nexit 0\n");
    for (const QString &path : {dir.path() + "/missing/mcumgr_arm64", notExecutable}) {
        SimulatedRecorder recorder;
        test::ConsoleCapture console;
        DeviceCubitOptions options;
        options.mcumgrPath = [path]() -> QCoro::Task<QString> { co_return path; };
        // The tool alone: automatically, the native client would take over.
        options.transport = RecorderTransport::mcumgr;
        DeviceCubit cubit(options);
        QSignalSpy problems(&cubit, &DeviceCubit::recorderProblemChanged);
        ASSERT_TRUE(waitFor([&] { return console.count(path, true) == 1; }));
        EXPECT_TRUE(cubit.recorderProblem().contains(path));
        QCoro::waitFor(cubit.checkForDevice());
        ASSERT_TRUE(waitFor([&] { return console.count(path, true) == 2; }));
        QTest::qWait(100);
        EXPECT_EQ(console.count(path, true), 2) << path.toStdString();
        EXPECT_EQ(problems.count(), 1);
        EXPECT_TRUE(cubit.state().isInitial());
    }
}

// A port that shows the recorder only from a given query on, as a recorder does that takes a
// while to enumerate after it is plugged in.
class EnumeratingPort : public RecorderPort {
public:
    QCoro::Task<QString> checktty() override {
        ++queries;
        co_return findFromQuery > 0 && queries >= findFromQuery ? QStringLiteral("ttyACM0")
                                                                : QString();
    }
    QString devicePath(const QString &ttyName) const override {
        return QStringLiteral("/dev/") + ttyName;
    }
    int queries = 0;
    int findFromQuery = 0;
};

// A quick fixture client for the polling tests, so each check ends well within one tick.
class AttachPolling : public ::testing::Test {
protected:
    void SetUp() override {
        const QString mcumgr = dir.path() + "/mcumgr";
        test::writeFile(mcumgr,
                        "#!/bin/sh\nshift 4\ncase \"$*\" in\n"
                        "'stat qorvin_stats') echo '      3950 pwr_supply_mv' ;;\n"
                        "'stat cpuinfo_stats') echo '        42 cpuid' ;;\n"
                        "'image list') printf ' image=0 slot=0\\n    version: 1.0.0\\n' ;;\n"
                        "*) exit 1 ;;\nesac\n");
        QFile::setPermissions(mcumgr, QFile::ReadOwner | QFile::ExeOwner);
        options.port = port;
        options.mcumgrPath = [mcumgr]() -> QCoro::Task<QString> { co_return mcumgr; };
        options.pollPeriod = 400ms;
    }

    QTemporaryDir dir;
    std::shared_ptr<EnumeratingPort> port = std::make_shared<EnumeratingPort>();
    DeviceCubitOptions options;
};

TEST_F(AttachPolling, FindsARecorderThatEnumeratesLateAndThenStops) {
    DeviceCubit cubit(options);
    ASSERT_TRUE(waitFor([&] { return cubit.state().isDisconnected(); }));
    port->queries = 0;
    port->findFromQuery = 3;
    int queriesWhenConnected = -1;
    bool pollingWhenConnected = true;
    QObject::connect(&cubit, &StateHolderBase::changed, [&] {
        if (cubit.state().connected()) {
            queriesWhenConnected = port->queries;
            pollingWhenConnected = cubit.isPolling();
        }
    });
    cubit.onDeviceConnect();
    ASSERT_TRUE(waitFor([&] { return cubit.state().connected(); }));
    EXPECT_EQ(cubit.state().connected()->conn.last(), "dev=/dev/ttyACM0,baud=115200");
    EXPECT_FALSE(pollingWhenConnected);
    QTest::qWait(1200);
    ASSERT_TRUE(waitFor([&] { return !cubit.isChecking(); }));
    EXPECT_EQ(port->queries, queriesWhenConnected) << "no tick after connected";
    EXPECT_GE(port->queries, 3);
    EXPECT_LE(port->queries, 5);
}

TEST_F(AttachPolling, ANonModemDeviceGivesFiveChecksAndOneDisconnected) {
    DeviceCubit cubit(options);
    ASSERT_TRUE(waitFor([&] { return cubit.state().isDisconnected(); }));
    QSignalSpy published(&cubit, &StateHolderBase::changed);
    port->queries = 0;
    cubit.onDeviceConnect();
    ASSERT_TRUE(waitFor([&] { return !cubit.isPolling(); }));
    ASSERT_TRUE(waitFor([&] { return !cubit.isChecking(); }));
    EXPECT_EQ(port->queries, 5);
    EXPECT_EQ(published.count(), 0) << "disconnected again is not published again";
    EXPECT_TRUE(cubit.state().isDisconnected());
}

TEST_F(AttachPolling, AnAttachDuringPollingStartsTheCountAfresh) {
    DeviceCubit cubit(options);
    ASSERT_TRUE(waitFor([&] { return cubit.state().isDisconnected(); }));
    port->queries = 0;
    cubit.onDeviceConnect();
    ASSERT_TRUE(waitFor([&] { return port->queries == 3; }));
    cubit.onDeviceConnect();
    ASSERT_TRUE(waitFor([&] { return !cubit.isPolling() && !cubit.isChecking(); }));
    EXPECT_EQ(port->queries, 8);
}

TEST_F(AttachPolling, DetachStopsThePollingAndChecksOnce) {
    DeviceCubit cubit(options);
    ASSERT_TRUE(waitFor([&] { return cubit.state().isDisconnected(); }));
    port->queries = 0;
    cubit.onDeviceConnect();
    ASSERT_TRUE(waitFor([&] { return port->queries == 1; }));
    port->findFromQuery = 1;
    cubit.onDeviceDisconnect();
    EXPECT_FALSE(cubit.isPolling());
    ASSERT_TRUE(waitFor([&] { return cubit.state().connected(); }));
    QTest::qWait(900);
    ASSERT_TRUE(waitFor([&] { return !cubit.isChecking(); }));
    EXPECT_EQ(port->queries, 2);
}

TEST_F(AttachPolling, CloseStopsThePollingAndPublishesNothingMore) {
    DeviceCubit cubit(options);
    ASSERT_TRUE(waitFor([&] { return cubit.state().isDisconnected(); }));
    port->findFromQuery = 1;
    cubit.onDeviceConnect();
    cubit.close();
    EXPECT_FALSE(cubit.isPolling());
    QCoro::waitFor(cubit.checkForDevice());
    ASSERT_TRUE(waitFor([&] { return !cubit.isChecking(); }));
    EXPECT_TRUE(cubit.state().isDisconnected());
}

TEST(DeviceCubitLifetime, AHolderDestroyedMidCheckIsLeftAlone) {
    SimulatedRecorder recorder;
    auto cubit = std::make_unique<DeviceCubit>();
    cubit.reset();
    // The check started by the constructor ends without touching the holder.
    ASSERT_TRUE(waitFor([&] { return recorder.discoveries() == 1; }));
    QTest::qWait(1500);
    EXPECT_TRUE(recorder.calls().size() <= 1);
}

TEST(DeviceOutputReaders, SlotVersions) {
    const std::vector<std::pair<QString, QMap<QString, QString>>> cases{
        {" image=0 slot=0\n    version: 1.2.3\n    bootable: true\n"
         " image=0 slot=1\n    version: 1.2.2\n",
         {{"0", "1.2.3"}, {"1", "1.2.2"}}},
        // Older clients print the slot without the image.
        {" slot=0\n    version: 10.20.300\n", {{"0", "10.20.300"}}},
        {" image=1 slot=2\n    version: 9.9.9\n image=0 slot=0\n    version: 1.0.0\n",
         {{"0", "1.0.0"}}},
        {" slot=1\n    version: 1.0.0\n slot=1\n    version: 2.0.0\n", {{"1", "2.0.0"}}},
        {" slot=0\n    version: 1.2\n slot=1\n    version: v1.2.3\n", {}},
        {" slot=01\n    version: 1.0.0\n", {}},
        {"Error: NMP timeout\n", {}},
    };
    for (const auto &[output, versions] : cases)
        EXPECT_EQ(DeviceCubit::getSlotVersions(output), versions) << output.toStdString();
}

TEST(DeviceOutputReaders, CpuIdAndVoltage) {
    const QString stats =
        "stat group: qorvin_stats\n         7 boot_count\n      4012 pwr_supply_mv\n";
    EXPECT_EQ(DeviceCubit::getVoltage(stats), 4012);
    EXPECT_EQ(DeviceCubit::getVoltage("stat group: qorvin_stats\n         7 boot_count\n"), 0);
    EXPECT_EQ(DeviceCubit::getVoltage("  99999999999999999999 pwr_supply_mv"), 1e20);
    EXPECT_EQ(DeviceCubit::getCpuVersion("stat group: cpuinfo_stats\n3735928559 cpuid\n"),
              "3735928559");
    EXPECT_EQ(DeviceCubit::getCpuVersion("  12 cpuid_hi\n"), "12");
    EXPECT_EQ(DeviceCubit::getCpuVersion("stat group: cpuinfo_stats\n"), "");
    EXPECT_EQ(DeviceCubit::getCpuVersion("  -5 cpuid\n"), "5");
}

TEST(DeviceStateValues, EqualityAndTextForm) {
    auto data = std::make_shared<const DeviceData>(DeviceData{QJsonObject{{"id", "d1"}}});
    auto sameContent = std::make_shared<const DeviceData>(DeviceData{QJsonObject{{"id", "d1"}}});
    const device_state::Connected fields{4012, "1.1.0", "1.0.0", "42", kSimulatorConn, data};
    device_state::Connected other = fields;
    EXPECT_EQ(DeviceState::connected(fields), DeviceState::connected(other));
    other.deviceData = sameContent;
    EXPECT_NE(DeviceState::connected(fields), DeviceState::connected(other));
    other = fields;
    other.conn[3] = "dev=/dev/ttyACM1,baud=115200";
    EXPECT_NE(DeviceState::connected(fields), DeviceState::connected(other));
    EXPECT_EQ(DeviceState::disconnected(), DeviceState::disconnected());
    EXPECT_NE(DeviceState::disconnected(), DeviceState::initial());
    EXPECT_EQ(DeviceState::initial().toString(), "DeviceState.initial()");
    EXPECT_EQ(DeviceState::connected(fields).toString(),
              "DeviceState.connected(voltage: 4012, currentVersion: 1.1.0, previousVersion: "
              "1.0.0, cpuID: 42, conn: [--conntype, serial, --connstring, "
              "dev=/dev/ttySIM0,baud=115200], deviceData: DeviceData(device: {\"id\":\"d1\"}))");
}

} // namespace
} // namespace qorvin
