/*
 * Drives the list of recorders, and the page around it, as a user would: boxes, keyboard and
 * buttons, with simulated recorders behind them. The options replace the file dialogs and the
 * reset question with ready answers, so no dialog has to be operated. An update runs on after the
 * click that starts it, so the test waits for actionEnded before it reads outcomes and card texts.
 */
#include "device/device_cubit.h"
#include "device/firmware/firmware_cubit.h"
#include "device/several/views/recorder_list_widget.h"
#include "device/views/device_home.h"
#include "l10n/app_locale.h"
#include "platform/recorder_port_override.h"

#include "support/simulated_recorder.h"
#include "support/smp_simulator.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using namespace std::chrono_literals;
using test::SimulatedRecorder;
using test::SmpSimulator;

constexpr int kPatience = 60000;

// Fixes the ports, so that recorders attached to the machine play no part, and shortens the waits,
// so that a fault ends soon.
RecorderListWidget::Options listOptions(const QStringList &ports) {
    RecorderListWidget::Options options;
    options.port = std::make_shared<OverriddenRecorderPort>(ports);
    options.several.access.transport = RecorderTransport::native;
    options.several.access.native.client.timeout = 400ms;
    options.several.access.native.client.attempts = 2;
    options.several.access.native.upload.firstChunkTimeout = 2000ms;
    options.several.echoPeriod = 100ms;
    options.several.restartWaitLimit = 10000ms;
    return options;
}

TEST(RecorderList, SelectRunAndRecordSeveralRecorders) {
    SimulatedRecorder first;
    // The second recorder turns uploads down, the third gets no changes of its own. Both are set
    // up before the simulator opens its three ports.
    test::changeRecorder(2, test::refusingUploads(2));
    test::changeRecorder(3, {});
    SmpSimulator simulator(3);
    ASSERT_EQ(simulator.ports().size(), 3) << simulator.errors().toStdString();
    QTemporaryDir dir;
    const QString image = dir.filePath("fw.bin");
    ASSERT_EQ(test::makeFirmwareImage(image, "2.0.0").size(), 64);
    const QString report = dir.filePath("session.csv");

    RecorderListWidget::Options options = listOptions(simulator.ports());
    options.chooseImage = [image](QWidget *) { return image; };
    options.chooseReport = [report](QWidget *) { return report; };
    bool asked = false;
    // Answers no at once and notes that it was asked, which tells a cancelled reset from one that
    // did not ask at all.
    options.confirmReset = [&asked](QWidget *) -> QCoro::Task<bool> {
        asked = true;
        co_return false;
    };
    RecorderListWidget list(options);
    list.resize(1100, 600);
    list.show();
    QCoro::waitFor(list.refresh());
    ASSERT_EQ(list.recorderCount(), 3);
    EXPECT_EQ(list.selectBox(1)->text(), "3000000002");
    EXPECT_EQ(list.selectBox(1)->accessibleName(), "Select device 3000000002");
    EXPECT_TRUE(list.cardText(0)->text().contains("80%"));
    EXPECT_TRUE(list.cardText(0)->text().contains(simulator.ports().at(0)));
    EXPECT_EQ(list.selectAll()->checkState(), Qt::Checked);

    // The keyboard: space on "Select all" clears every box and the actions go off.
    list.selectAll()->setFocus();
    QTest::keyClick(list.selectAll(), Qt::Key_Space);
    EXPECT_EQ(list.selectAll()->checkState(), Qt::Unchecked);
    EXPECT_FALSE(list.selectBox(0)->isChecked());
    EXPECT_FALSE(list.clockButton()->isEnabled());
    list.selectBox(0)->setChecked(true);
    list.selectBox(1)->setChecked(true);
    EXPECT_EQ(list.selectAll()->checkState(), Qt::PartiallyChecked);
    // From "partly", a click selects all; from all, none; from none, all again.
    QTest::keyClick(list.selectAll(), Qt::Key_Space);
    EXPECT_EQ(list.selectAll()->checkState(), Qt::Checked);
    QTest::keyClick(list.selectAll(), Qt::Key_Space);
    EXPECT_EQ(list.selectAll()->checkState(), Qt::Unchecked);
    QTest::keyClick(list.selectAll(), Qt::Key_Space);
    EXPECT_EQ(list.selectAll()->checkState(), Qt::Checked);
    // Leaves the first two recorders chosen, one that takes the update and one that refuses it,
    // which is why two outcomes are expected below. The report button stays off until an action
    // has given it something to record.
    list.selectBox(2)->setChecked(false);
    EXPECT_TRUE(list.updateButton()->isEnabled());
    EXPECT_FALSE(list.reportButton()->isEnabled());

    // A cancelled reset sends nothing.
    list.resetButton()->click();
    EXPECT_TRUE(asked);
    // The summary appears with the results of an action, so its absence goes with a reset that was
    // not run.
    EXPECT_TRUE(list.summary()->isHidden());

    QSignalSpy ended(&list, &RecorderListWidget::actionEnded);
    list.updateButton()->click();
    // "Select all" is locked as soon as the click returns, before the event loop has run again,
    // and comes back once the action has ended.
    EXPECT_FALSE(list.selectAll()->isEnabled());
    ASSERT_TRUE(ended.wait(kPatience));
    EXPECT_EQ(list.outcomes().size(), 2);
    EXPECT_TRUE(list.summary()->text().startsWith("1 of 2 updated; 3000000002: "))
        << list.summary()->text().toStdString();
    EXPECT_EQ(list.cardStatus(0)->text(), "Done");
    EXPECT_TRUE(list.cardStatus(1)->text().startsWith("Failed: "))
        << list.cardStatus(1)->text().toStdString();
    EXPECT_TRUE(list.cardStatus(2)->text().isEmpty());
    EXPECT_TRUE(list.selectAll()->isEnabled());

    ASSERT_TRUE(list.reportButton()->isEnabled());
    list.reportButton()->click();
    EXPECT_TRUE(test::readFile(report).startsWith("cpu id,port,"));
    // A header and two rows, each ended by a carriage return and line feed, make 3.
    EXPECT_EQ(QString::fromUtf8(test::readFile(report)).count("\r\n"), 3);
}

TEST(RecorderList, ThePageShowsTheListForTwoOrMoreAndFitsASmallScreen) {
    SimulatedRecorder first;
    test::changeRecorder(2, {});
    SmpSimulator simulator(2);
    ASSERT_EQ(simulator.ports().size(), 2) << simulator.errors().toStdString();
    // First one recorder, then both: a single one leaves the list hidden, two show it.
    for (const QStringList &ports : {QStringList{simulator.port()}, simulator.ports()}) {
        DeviceCubitOptions deviceOptions;
        deviceOptions.port = std::make_shared<OverriddenRecorderPort>(ports);
        deviceOptions.transport = RecorderTransport::native;
        deviceOptions.checkOnCreation = false;
        DeviceCubit device(deviceOptions);
        FirmwareCubit firmware;
        QWidget window;
        window.resize(1366 - 200, 768);
        // Owned by the window, which deletes it while both cubits still exist: they are declared
        // earlier and so are destroyed later.
        auto *page = new DeviceHome(device, firmware, {}, &window);
        page->resize(window.size());
        // A widget counts as visible only when its parents are shown too, so without this the wait
        // for two recorders would time out.
        window.show();
        // The page reads the recorders as it is built, and may be done before anyone listens.
        const bool several = ports.size() > 1;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return page->recorderListCard()->isVisible() == several; }, kPatience))
            << ports.size();
        // Nothing is wider than the window: no sideways scrolling.
        EXPECT_LE(page->recorderListCard()->minimumSizeHint().width(), window.width());
    }
}

} // namespace
} // namespace qorvin
