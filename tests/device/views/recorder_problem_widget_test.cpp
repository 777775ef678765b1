/*
 * Checks that the device card explains why an attached recorder cannot be reached, for a port that
 * is no serial line, a port held by someone else and a silent recorder, and that the explanation
 * is gone once the recorder answers. Each case builds its own cubit and card on a fixed port with
 * no usable tool beside it, runs one check to its end and reads the label and its tooltip.
 */
#include "device/device_cubit.h"
#include "device/smp/smp_client.h"
#include "device/views/device_connection_widget.h"
#include "platform/recorder_port_override.h"

#include "support/job_test_support.h"
#include "support/simulated_recorder.h"
#include "support/smp_simulator.h"
#include "support/test_support.h"

#include <QJsonArray>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using namespace std::chrono_literals;

// With no `mcumgr` to run, an attached recorder the native client cannot reach makes the card
// say why, in place of silence; a check that reaches it takes the message away.
TEST(RecorderProblem, TheCardSaysWhyNeitherWayReachesTheRecorder) {
    QTemporaryDir dir;
    test::installRegistry(dir.filePath("settings.ini"));
    // One "stat" command is swallowed, once. The silent case uses this fault up, so the last case
    // on the same port gets its answer; the order of the cases matters.
    test::SimulatedRecorder recorder(
        {{"smpFaults",
          QJsonArray{QJsonObject{{"command", "stat"}, {"fault", "drop"}, {"times", 1}}}}});
    test::SmpSimulator simulator;
    ASSERT_FALSE(simulator.port().isEmpty());
    const QString notAPort = dir.filePath("not-a-port");
    test::writeFile(notAPort, "");

    const struct {
        const char *name;
        QString port;
        bool holdPort;
        const char *message;
        // The tooltip: what stands in the way, in the interface language.
        const char *detail;
    } cases[] = {
        {"port is no serial line", notAPort, false, "The device is attached but cannot be reached.",
         "The device's port cannot be used, or the program that talks to the device cannot "
         "run."},
        {"port held by another program", simulator.port(), true,
         "The device's port is in use by another program. Close that program, then press "
         "Refresh.",
         "Another program holds the device's port."},
        {"recorder silent", simulator.port(), false,
         "The device is attached but does not answer. Unplug it, plug it in again, then press "
         "Refresh.",
         "The device's port opens, but nothing answers on it."},
        {"recorder answers", simulator.port(), false, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Lives until the end of the round, so an opened port stays held during the check and is
        // free again for the next case.
        SmpClient holder(c.port);
        if (c.holdPort)
            holder.open();
        DeviceCubitOptions options;
        options.port = std::make_shared<OverriddenRecorderPort>(c.port);
        // The file is not created, so running the tool fails and the outcome rests on the native
        // client.
        options.mcumgrPath = [path = dir.filePath("no-mcumgr")]() -> QCoro::Task<QString> {
            co_return path;
        };
        options.transport = RecorderTransport::automatic;
        options.native.client.timeout = 300ms;
        // A second attempt would get an answer, as the fault works once, and the silent case would
        // turn into a connected one.
        options.native.client.attempts = 1;
        options.nmpRetryLimit = 0;
        options.checkOnCreation = false;
        DeviceCubit device(options);
        DeviceConnectionWidget card(device, {});
        card.show();
        // Set up before the check starts, so its end cannot be missed.
        QSignalSpy ended(&device, &DeviceCubit::checkEnded);
        device.checkForDevice();
        ASSERT_TRUE(ended.wait(30000));
        EXPECT_EQ(card.problemLabel()->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(card.problemLabel()->isVisible(), *c.message != '\0');
        EXPECT_EQ(card.problemLabel()->toolTip(), QString::fromUtf8(c.detail));
        if (*c.message) {
            // The connection's own words stay with the state, for the command line.
            EXPECT_TRUE(device.recorderProblem().contains("mcumgr cannot be run"))
                << device.recorderProblem().toStdString();
            EXPECT_FALSE(device.state().connected());
        } else {
            EXPECT_TRUE(device.state().connected());
        }
    }
}

} // namespace
} // namespace qorvin
