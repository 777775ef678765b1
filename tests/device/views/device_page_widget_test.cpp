/*
 * Drives the device page through clicks, key presses, drops and synthetic states, then compares
 * what the widgets show, which messages the root context recorded and which commands the simulated
 * recorder received. The fixture sets up the registry, then the device and firmware cubits, and
 * show() builds a page that refers to both. A test either emits a state straight into a cubit,
 * which needs no recorder traffic, or calls connect() and lets a real check, update or rollback
 * run against the simulator. Waits spin the event loop, since the work behind the widgets goes on
 * in coroutines.
 */
#include "components/async_button.h"
#include "components/confirmation_dialog.h"
#include "config/env.h"
#include "device/device_cubit.h"
#include "device/firmware/firmware_cubit.h"
#include "device/firmware/firmware_error_type_text.h"
#include "device/firmware/views/device_management_widget.h"
#include "device/firmware/views/firmware_bloc_listener.h"
#include "device/firmware/views/firmware_drop_area.h"
#include "device/firmware/views/firmware_update_widget.h"
#include "device/several/views/recorder_list_widget.h"
#include "device/views/device_home.h"
#include "material_icons.h"

#include "support/job_test_support.h"
#include "support/simulated_recorder.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using namespace std::chrono_literals;
using test::SimulatedRecorder;

// Upper bound of one wait in milliseconds. A wait ends as soon as its condition holds, so the
// large value costs time only when a test is failing.
constexpr int kPatience = 60000;

// Qt events are processed between two looks at the condition, so the coroutines, timers and
// signals waited for can go on. On a timeout it gives false and reports nothing itself, which is
// why callers wrap it in ASSERT_TRUE or EXPECT_TRUE.
bool waitFor(const std::function<bool()> &condition) {
    return QTest::qWaitFor(condition, kPatience);
}

// By default this is a recorder with 1.0.0 stored as its previous version and no server lookup
// yet: a null data pointer means "not looked up", which is something else than a DeviceData
// without content.
device_state::Connected connectedFields(double voltage, QString previousVersion = "1.0.0",
                                        std::shared_ptr<const DeviceData> data = nullptr) {
    return {
        voltage,        "1.1.0", std::move(previousVersion), "3735928559", test::simulatorConn(),
        std::move(data)};
}

// Takes the place of the browser: records the addresses it is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    // QDesktopServices calls its handler by method name through the meta-object system, so this
    // must stay invokable, keep its name and take one QUrl.
    Q_INVOKABLE void open(const QUrl &url) { opened << url; }
};

// The device page on a real recorder holder and firmware holder, both talking to the
// simulated recorder, with messages recorded by the root context.
class DevicePage : public ::testing::Test {
protected:
    // The simulated recorder is made in the initializer list, so it is in place with its changes
    // before the body creates the cubits that talk to it.
    explicit DevicePage(QJsonObject recorderChanges = {})
        : recorder_(recorderChanges) {
        // The settings file lies in this test's own temporary directory, so no setting carries
        // over from one test to another.
        context_ = test::installRegistry(settingsDir_.path() + "/settings.ini");
        DeviceCubitOptions deviceOptions;
        // Without this a check would start with the cubit. Tests count on starting disconnected,
        // and the drop test even expects that the recorder was not called at all.
        deviceOptions.checkOnCreation = false;
        device_ = std::make_unique<DeviceCubit>(deviceOptions);
        FirmwareCubitOptions firmwareOptions;
        firmwareOptions.echoPeriod = 20ms;
        firmware_ = std::make_unique<FirmwareCubit>(firmwareOptions);
    }
    ~DevicePage() override {
        // Every test ends with no device check in flight: a check waits for its child process,
        // and nothing would resume it once the test's event loop is gone.
        page_.reset();
        // The result is not looked at: when the time is up, the teardown simply goes on. The page
        // is reset before this wait because it refers to both cubits.
        waitFor(
            [&] { return !device_->isChecking() && RecorderListWidget::refreshesInFlight() == 0; });
    }

    // Can be called more than once in a test. The new page is built before the assignment destroys
    // the old one, so both exist for a moment; a test that needs the old page gone first must
    // reset page_ itself.
    void show(DeviceConnectionWidget::Registration registration = {}) {
        page_ = std::make_unique<DeviceHome>(*device_, *firmware_, std::move(registration));
        page_->resize(1000, 800);
        page_->show();
        // A failed assertion here leaves show() but not the test that called it. The wait matters
        // because the tests ask children for isVisible(), which is true only when their parents
        // are shown too.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
    }

    // Runs a real check against the simulator, so the versions and voltage come from there and not
    // from connectedFields(). The check itself sends commands, so a test that counts calls takes
    // its baseline after this.
    void connect() {
        device_->checkForDevice();
        ASSERT_TRUE(waitFor([&] { return device_->state().connected(); }));
    }

    QStringList messages() const { return context_->messages; }

    // The visible confirmation dialog, once it is open.
    static ConfirmationDialog *openDialog() {
        ConfirmationDialog *found = nullptr;
        // The dialog may open some turns of the event loop after the click, so the top-level
        // widgets are searched again until one is visible or five seconds have passed. The caller
        // gets null in the second case and has to assert before using the pointer.
        const bool opened = QTest::qWaitFor(
            [&] {
                for (QWidget *widget : QApplication::topLevelWidgets()) {
                    if (auto *dialog = qobject_cast<ConfirmationDialog *>(widget);
                        dialog && dialog->isVisible())
                        found = dialog;
                }
                return found != nullptr;
            },
            5000);
        return opened ? found : nullptr;
    }

    // Members are destroyed in reverse order, so this order is needed: the page goes before the
    // cubits it refers to, the cubits before the recorder they talk to, and the directory last.
    QTemporaryDir settingsDir_;
    SimulatedRecorder recorder_;
    // Handed out by installRegistry(); the fixture keeps the plain pointer and does not delete it.
    test::TestRootContext *context_ = nullptr;
    std::unique_ptr<DeviceCubit> device_;
    std::unique_ptr<FirmwareCubit> firmware_;
    std::unique_ptr<DeviceHome> page_;
};

TEST_F(DevicePage, RecorderCardFollowsTheState) {
    // Three outcomes of a server lookup: no record, a record, and a failed lookup. The first and
    // the last both hold no record and differ just in the flag, so a card that looked at the
    // record alone would offer registration after a failure.
    auto unknown = std::make_shared<const DeviceData>(DeviceData{std::nullopt});
    auto known = std::make_shared<const DeviceData>(DeviceData{QJsonObject{{"id", "7"}}});
    auto failed = std::make_shared<const DeviceData>(DeviceData{std::nullopt, true});
    struct Case {
        const char *what;
        std::optional<device_state::Connected> state;
        bool mayRegister;
        QString status;
        bool registerShown;
        bool registeredShown;
        bool lookupErrorShown = false;
    };
    const std::vector<Case> cases{
        {"disconnected", std::nullopt, true, "Not Connected", false, false},
        {"connected, not looked up", connectedFields(4012), true, "Connected", false, false},
        {"unknown to the server, may register", connectedFields(4012, "1.0.0", unknown), true,
         "Connected", true, false},
        {"unknown to the server, may not register", connectedFields(4012, "1.0.0", unknown), false,
         "Connected", false, false},
        {"registered", connectedFields(4012, "1.0.0", known), true, "Connected", false, true},
        // Not "unknown to the server": nobody knows, so nothing may be registered twice.
        {"lookup failed", connectedFields(4012, "1.0.0", failed), true, "Connected", false, false,
         true},
    };
    int registrations = 0;
    for (const Case &c : cases) {
        // The cubit outlives each case's page, so without this the "disconnected" case would
        // depend on what was emitted before it.
        device_->disconnectDevice();
        // The first field says whether this user may register; the callback counts how often the
        // card asks for it and finishes at once.
        show({c.mayRegister,
              [&registrations]() -> QCoro::Task<> {
                  ++registrations;
                  co_return;
              },
              {}});
        // The state goes in after the page is shown, so the card has to react to a change and
        // cannot rely on what it read when it was built.
        if (c.state)
            device_->emit(DeviceState::connected(*c.state));
        DeviceConnectionWidget *card = page_->connectionWidget();
        EXPECT_EQ(card->statusLabel()->text(), c.status) << c.what;
        EXPECT_EQ(card->registerButton()->isVisible(), c.registerShown) << c.what;
        EXPECT_EQ(card->registeredMark()->isVisible(), c.registeredShown) << c.what;
        EXPECT_EQ(card->lookupError()->isVisible(), c.lookupErrorShown) << c.what;
        if (c.lookupErrorShown) {
            EXPECT_EQ(card->lookupError()->text(),
                      "The recorder's registration could not be checked on the server. Press "
                      "“Refresh” to try again.");
        }
        // The battery line is tied to the connection alone; the lookup's outcome has no influence
        // on it. Its tooltip is expected in every case, also while the line is hidden.
        EXPECT_EQ(card->batteryLine()->isVisible(), c.state.has_value()) << c.what;
        EXPECT_EQ(card->batteryLine()->toolTip().isEmpty(), false) << c.what;
        if (c.registerShown) {
            QTest::mouseClick(card->registerButton(), Qt::LeftButton);
            // The counter runs across the cases. One case shows the button, so exactly 1 also
            // proves that no earlier case registered anything.
            EXPECT_EQ(registrations, 1) << c.what;
        }
    }
}

TEST_F(DevicePage, BatteryIconAndTextFollowTheVoltage) {
    struct Case {
        double voltage;
        QString icon;
        QString text;
    };
    // Pairs on both sides of a limit: 4130 still reads 100% while 4129 drops to 90%, and 3600
    // reads 20% while 3599 is Empty. Zero is a case of its own and reads Error, not Empty.
    const std::vector<Case> cases{
        {4130, "battery_full", "100%"},      {4129, "battery_6_bar", "90%"},
        {3599, "battery_0_bar", "Empty"},    {3600, "battery_1_bar", "20%"},
        {0, "battery_alert_sharp", "Error"},
    };
    show();
    for (const Case &c : cases) {
        // One page takes all the states in turn, so an icon or text left over from the previous
        // voltage would be noticed.
        device_->emit(DeviceState::connected(connectedFields(c.voltage)));
        DeviceConnectionWidget *card = page_->connectionWidget();
        EXPECT_EQ(card->batteryIcon()->property("iconName").toString(), c.icon) << c.voltage;
        // An icon name the font does not know would leave the icon blank although the name
        // compared above is right.
        EXPECT_FALSE(material_icons::glyph(c.icon).isEmpty()) << "the font draws " << c.voltage;
        EXPECT_EQ(card->batteryText()->text(), c.text) << c.voltage;
        // The icon alone says nothing to a screen reader, so it carries the same words as the text
        // beside it.
        EXPECT_EQ(card->batteryIcon()->accessibleName(), c.text) << c.voltage;
    }
}

TEST_F(DevicePage, RefreshWithoutRecorderShowsNotConnected) {
    // The recorder is detached, yet the page is told below that it is connected. "Not Connected"
    // can then come only from the check that the Refresh button starts.
    recorder_.change({{"attached", false}});
    show();
    device_->emit(DeviceState::connected(connectedFields(4012)));
    QTest::mouseClick(page_->connectionWidget()->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return device_->state().isDisconnected(); }));
    EXPECT_EQ(page_->connectionWidget()->statusLabel()->text(), "Not Connected");
    EXPECT_FALSE(page_->connectionWidget()->batteryLine()->isVisible());
}

TEST_F(DevicePage, DropChecksComeInTheirOrder) {
    const QString formatError = "File is the wrong format. Please upload a .bin file.";
    const QString countError = "Only one file is allowed to be uploaded.";
    const QString disconnected =
        "Device is not connected. Please connect the device and try again.";
    struct Case {
        const char *what;
        bool connected;
        QStringList names;
        QStringList messages;
    };
    // The expected message tells which check comes first. An image with a text gives the format
    // error, so the type is checked before the count; a text without a recorder gives the
    // connection error, so the connection is checked before the type. The names in the cases
    // without a description of their content are never created on disk, so these checks must work
    // without opening the file. Nothing dropped gives no message.
    const std::vector<Case> cases{
        {"two images", true, {"a.bin", "b.bin"}, {countError}},
        {"an image and a text", true, {"a.bin", "notes.txt"}, {formatError}},
        {"upper-case extension", true, {"firmware.BIN"}, {formatError}},
        {"no extension at all", true, {"firmware"}, {formatError}},
        {"not connected, wrong type", false, {"notes.txt"}, {disconnected}},
        {"not connected, image", false, {"a.bin"}, {disconnected}},
        {"nothing dropped", true, {}, {}},
        {"a text file named .bin",
         true,
         {"notes.bin"},
         {"This file is not a firmware image. Please upload a .bin firmware file for the "
          "device."}},
        {"200 MB named .bin",
         true,
         {"huge.bin"},
         {"This file is too large to be a firmware image for the device."}},
        {"a folder named .bin", true, {"folder.bin"}, {"The firmware file cannot be read."}},
    };
    test::writeFile(settingsDir_.path() + "/notes.bin", "Release notes, not firmware.\n");
    test::makeFirmwareImage(settingsDir_.path() + "/huge.bin", "2.0.0");
    // The file starts as a proper image and is then grown to 200 * 1024 * 1024 = 209715200 bytes,
    // so it is refused for its size and not for its content.
    ASSERT_TRUE(QFile::resize(settingsDir_.path() + "/huge.bin", 200LL * 1024 * 1024));
    QDir().mkpath(settingsDir_.path() + "/folder.bin");
    show();
    for (const Case &c : cases) {
        if (c.connected)
            device_->emit(DeviceState::connected(connectedFields(4012)));
        else
            device_->disconnectDevice();
        // Cleared for each case, so the comparison below also fails when one drop gives two
        // messages.
        context_->messages.clear();
        QList<QUrl> files;
        for (const QString &name : c.names)
            files << QUrl::fromLocalFile(settingsDir_.path() + "/" + name);
        // The slot is called directly, without drag events. The messages are compared right after
        // it returns, so a refusal has to be reported before control goes back to the event loop.
        page_->firmwareWidget()->onDragDone(files);
        EXPECT_EQ(messages(), c.messages) << c.what;
        EXPECT_TRUE(firmware_->state().is<firmware_state::Initial>()) << c.what;
    }
    // The list of error flags is not cleared between cases, so index 0 belongs to the first
    // refusal. The default of false makes an empty list fail as well.
    EXPECT_TRUE(context_->errors.value(0, false));
    EXPECT_TRUE(recorder_.calls().isEmpty());
}

// The events are made by hand and sendEvent() delivers them before it returns, so the dragging
// mark can be read without a wait. The drag is left once and then entered again, because leaving
// and dropping must both end it.
TEST_F(DevicePage, DraggingOverTheAreaMarksItAndADropEndsTheDrag) {
    show();
    FirmwareDropArea *area = page_->firmwareWidget()->dropArea();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(settingsDir_.path() + "/notes.txt")});
    const QPoint inside = area->rect().center();
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    EXPECT_TRUE(area->isDragging());
    QDragLeaveEvent leave;
    QApplication::sendEvent(area, &leave);
    EXPECT_FALSE(area->isDragging());
    QApplication::sendEvent(area, &enter);
    QDropEvent drop(QPointF(inside), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    EXPECT_FALSE(area->isDragging());
    // No recorder is connected, so the drop ends at the first check. The message proves that the
    // drop event reached the same checks as a direct call of onDragDone().
    EXPECT_EQ(messages(),
              QStringList{"Device is not connected. Please connect the device and try again."});
}

// Every confirmation that changes the recorder: neither Cancel nor Return (the harmless choice
// is the default) sends a command, and the button is idle again at once.
TEST_F(DevicePage, CancellingAConfirmationSendsNothing) {
    show();
    // The buttons need a connected recorder; rollback, for one, is disabled without a stored
    // version.
    connect();
    const std::vector<std::pair<const char *, AsyncButton *>> confirmations{
        {"reset", page_->managementWidget()->resetButton()},
        {"clock", page_->managementWidget()->clockButton()},
        {"rollback", page_->firmwareWidget()->rollbackButton()},
    };
    // Taken after connect(), whose check has already sent commands of its own.
    const qsizetype before = recorder_.calls().size();
    for (const auto &[what, button] : confirmations) {
        for (const bool byReturn : {false, true}) {
            SCOPED_TRACE(std::string(what) + (byReturn ? " by Return" : " by Cancel"));
            QTest::mouseClick(button, Qt::LeftButton);
            ConfirmationDialog *dialog = openDialog();
            ASSERT_TRUE(dialog);
            if (byReturn) {
                // The key goes to whichever widget has the focus, as it would for a user, so focus
                // and default button are checked first. If either were the confirm button, Return
                // would carry out the command.
                EXPECT_EQ(dialog->focusWidget(), dialog->cancelButton());
                EXPECT_TRUE(dialog->cancelButton()->isDefault());
                EXPECT_FALSE(dialog->confirmButton()->isDefault());
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            } else {
                QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            }
            // The button becomes idle when the waiting coroutine resumes, which takes a turn of
            // the event loop. The next round needs this too, as it clicks the same button again.
            EXPECT_TRUE(waitFor([&] { return !button->isBusy(); }));
        }
    }
    // A command would be sent some time after the dialog closes. Comparing the number of calls
    // without this pause could pass before a wrongly sent command arrives.
    QTest::qWait(200);
    EXPECT_EQ(recorder_.calls().size(), before);
}

TEST_F(DevicePage, ConfirmedMaintenanceSendsItsCommandAndStaysBusyAWhile) {
    struct Case {
        const char *what;
        // A pointer to the getter, because the table is filled before show() has made the page and
        // its buttons.
        AsyncButton *(DeviceManagementWidget::*button)() const;
        QString command;
        QString dialogText;
    };
    const std::vector<Case> cases{
        {"reset", &DeviceManagementWidget::resetButton, "reset",
         "You are about to reset the device. This will erase all data on the device. Would you "
         "like to continue?"},
        {"clock", &DeviceManagementWidget::clockButton, "datetime now", "Current time"},
    };
    show();
    connect();
    for (const Case &c : cases) {
        AsyncButton *button = (page_->managementWidget()->*c.button)();
        QTest::mouseClick(button, Qt::LeftButton);
        ConfirmationDialog *dialog = openDialog();
        ASSERT_TRUE(dialog) << c.what;
        QStringList texts;
        // The labels are collected because the dialog's text may be in any of them. The later
        // contains() compares whole label texts, so "Current time" must be a label of its own and
        // not part of a longer one.
        for (QLabel *label : dialog->findChildren<QLabel *>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(c.dialogText)) << c.what << texts.join('|').toStdString();
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return recorder_.calls().contains(c.command); })) << c.what;
        // Having sent the command is not the end of the work: at the moment the recorder has
        // received it, the button must still refuse a second click.
        EXPECT_TRUE(button->isBusy()) << c.what;
        EXPECT_TRUE(waitFor([&] { return !button->isBusy(); })) << c.what;
    }
    EXPECT_TRUE(messages().isEmpty()) << "success shows nothing";
}

TEST_F(DevicePage, RollbackNeedsAStoredVersion) {
    show();
    AsyncButton *rollback = page_->firmwareWidget()->rollbackButton();
    // Three steps: no recorder, a recorder with an empty previous version, and one with a stored
    // version. Being connected is not enough to enable the button.
    EXPECT_FALSE(rollback->isEnabled());
    device_->emit(DeviceState::connected(connectedFields(4012, "")));
    EXPECT_FALSE(rollback->isEnabled());
    device_->emit(DeviceState::connected(connectedFields(4012, "1.0.0")));
    EXPECT_TRUE(rollback->isEnabled());
    EXPECT_EQ(page_->firmwareWidget()->findChild<QLabel *>("PreviousVersion")->text(), "1.0.0");
}

TEST_F(DevicePage, RollbackFromTheCardSwapsTheVersions) {
    show();
    connect();
    AsyncButton *rollback = page_->firmwareWidget()->rollbackButton();
    QTest::mouseClick(rollback, Qt::LeftButton);
    ConfirmationDialog *dialog = openDialog();
    ASSERT_TRUE(dialog);
    QStringList texts;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    // The version in the question comes from the recorder's own answer to the check in connect(),
    // not from connectedFields().
    EXPECT_TRUE(texts.contains("You are about to rollback the device firmware to version 1.0.0. "
                               "Would you like to continue?"))
        << texts.join('|').toStdString();
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // Read without a wait: the button has to be busy by the time the click returns, or a quick
    // second click could start another rollback.
    EXPECT_TRUE(rollback->isBusy());
    ASSERT_TRUE(waitFor([&] { return !rollback->isBusy(); }));
    EXPECT_EQ(messages(), QStringList{"Firmware rolled back successfully"});
    EXPECT_FALSE(page_->listener()->progressDialog()) << "a rollback shows no dialog";
    // The label follows later than the message, because the new versions are known only after the
    // device check that comes after the rollback.
    ASSERT_TRUE(waitFor([&] {
        return page_->firmwareWidget()->findChild<QLabel *>("CurrentVersion")->text() == "1.0.0";
    }));
}

TEST_F(DevicePage, FirmwareUpdateFromADrop) {
    show();
    connect();
    // The file name has a space on purpose, so the update fails if the path is split or encoded on
    // its way to the recorder.
    const QString image = settingsDir_.path() + "/firmware 2.0.0.bin";
    test::makeFirmwareImage(image, "2.0.0");
    page_->firmwareWidget()->onDragDone({QUrl::fromLocalFile(image)});
    // The dialog is expected as soon as onDragDone() returns. The wait for its absence below would
    // otherwise be met before the update has begun.
    EXPECT_TRUE(page_->listener()->progressDialog());
    EXPECT_EQ(page_->listener()->progressDialog()->windowTitle(), "Updating firmware...");
    ASSERT_TRUE(waitFor([&] { return !page_->listener()->progressDialog(); }));
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas inside would split the macro's arguments.
    EXPECT_EQ(messages(),
              (QStringList{"Do NOT disconnect the device while the firmware is being updated.",
                           "Firmware updated successfully"}));
    EXPECT_EQ(context_->errors, (QList<bool>{false, false}));
    // The warning stays three seconds, the result the bar's usual time.
    EXPECT_EQ(context_->shownFor, (QList<std::chrono::milliseconds>{
                                      std::chrono::seconds(3), std::chrono::milliseconds::zero()}));
    ASSERT_TRUE(waitFor([&] {
        return page_->firmwareWidget()->findChild<QLabel *>("CurrentVersion")->text() == "2.0.0";
    }));
    // The version that ran before the update moves to the previous place: 1.1.0 ran, 2.0.0 was
    // installed, so 1.1.0 is what a rollback would now return to.
    EXPECT_EQ(page_->firmwareWidget()->findChild<QLabel *>("PreviousVersion")->text(), "1.1.0");
}

// A transport that tells how much of the image the recorder has taken moves a bar in the
// progress dialog; the tool does not tell, and the bar stays hidden.
TEST_F(DevicePage, UploadProgressMovesTheDialogsBar) {
    show();
    // No update runs here. The emitted state alone opens the dialog, which lets the test choose
    // the progress numbers itself.
    firmware_->emit(FirmwareState::updateLoading(5, FirmwareUpdateProgress::upload, 0));
    QDialog *dialog = page_->listener()->progressDialog();
    ASSERT_TRUE(dialog);
    auto *bar = dialog->findChild<QProgressBar *>("UploadProgress");
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->isVisible());
    Q_EMIT firmware_->uploadProgress(262144, 1048576);
    EXPECT_TRUE(bar->isVisible());
    // The bar counts in thousandths: 262144 of 1048576 bytes is a quarter, so 250, and the full
    // size gives 1000.
    EXPECT_EQ(bar->value(), 250);
    Q_EMIT firmware_->uploadProgress(1048576, 1048576);
    EXPECT_EQ(bar->value(), 1000);
    firmware_->emit(FirmwareState::updateSuccess());
    EXPECT_FALSE(page_->listener()->progressDialog());
}

// The page goes while an update runs (a sign-out after a failed token refresh while the
// recorder restarts): its dialog, which belongs to the window, goes with it, and the window is
// usable again. The update itself runs on to its end.
TEST_F(DevicePage, LeavingThePageDuringAnUpdateClosesItsDialog) {
    QWidget window;
    window.resize(1000, 800);
    // A plain pointer owned by the window, since the test deletes the page itself. If an assertion
    // ends the test earlier, the window's destructor deletes it, and that runs before the
    // fixture's cubits go.
    auto *page = new DeviceHome(*device_, *firmware_, {}, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    connect();
    const QString image = settingsDir_.path() + "/firmware 2.0.0.bin";
    test::makeFirmwareImage(image, "2.0.0");
    page->firmwareWidget()->onDragDone({QUrl::fromLocalFile(image)});
    // The pointer turns null when the dialog is destroyed, so the test can still ask about it
    // after the page is gone.
    QPointer<QDialog> dialog = page->listener()->progressDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->window()->parentWidget(), &window);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), dialog.data());

    delete page;
    // The dialog may be destroyed at once or hidden now and deleted by the event loop later; both
    // are accepted here, and the wait below makes sure that it does go. A modal dialog left open
    // would block the whole window.
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_TRUE(waitFor([&] { return dialog.isNull(); }));
    // The firmware cubit carries the update, so it reaches its success state without a page.
    EXPECT_TRUE(waitFor([&] { return firmware_->state().is<firmware_state::UpdateSuccess>(); }));
}

// Shown again while the update runs, the page shows the update's progress where it has got to
// and keeps every button that would send something off until the update has ended.
TEST_F(DevicePage, ThePageShownAgainDuringAnUpdateShowsItsProgress) {
    // The longer restart keeps the update running while the page is taken down and built again,
    // which the isRunning() assertion below relies on.
    recorder_.change({{"restartSeconds", 3}});
    show();
    connect();
    const QString image = settingsDir_.path() + "/firmware 2.0.0.bin";
    test::makeFirmwareImage(image, "2.0.0");
    page_->firmwareWidget()->onDragDone({QUrl::fromLocalFile(image)});
    ASSERT_TRUE(page_->listener()->progressDialog());
    // Emitted by the test, because the tool reports no progress of its own. Half of the bytes
    // makes 500 on the bar.
    Q_EMIT firmware_->uploadProgress(512, 1024);

    // The old page must be gone before the new one is built, so show() alone would not do.
    page_.reset();
    show();
    ASSERT_TRUE(firmware_->isRunning()) << "the update still runs";
    QDialog *dialog = page_->listener()->progressDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    auto *bar = dialog->findChild<QProgressBar *>("UploadProgress");
    ASSERT_TRUE(bar);
    // The signal was sent before this page existed, so the new dialog has to get the value from
    // what was kept outside the old page.
    EXPECT_EQ(bar->value(), 500);
    const std::vector<std::pair<const char *, QWidget *>> sending{
        {"reset", page_->managementWidget()->resetButton()},
        {"clock", page_->managementWidget()->clockButton()},
        {"rollback", page_->firmwareWidget()->rollbackButton()},
        {"drop area", page_->firmwareWidget()->dropArea()},
    };
    for (const auto &[what, widget] : sending)
        EXPECT_FALSE(widget->isEnabled()) << what;

    ASSERT_TRUE(waitFor([&] { return firmware_->state().is<firmware_state::UpdateSuccess>(); }));
    EXPECT_FALSE(page_->listener()->progressDialog());
    ASSERT_TRUE(waitFor([&] { return device_->state().connected() != nullptr; }));
    // Success of the update does not by itself mean the buttons are back: the recorder must also
    // be found again, and the widgets follow after that, so each one is waited for.
    for (const auto &[what, widget] : sending)
        EXPECT_TRUE(waitFor([&] { return widget->isEnabled(); })) << what;
}

// The keyboard's and assistive technology's road to an update: the drop area's button and the
// file chooser. The versions then read as themselves, not as their row's title.
TEST_F(DevicePage, FirmwareUpdateFromTheFileChooser) {
    show();
    connect();
    const QString image = settingsDir_.path() + "/firmware 2.0.0.bin";
    test::makeFirmwareImage(image, "2.0.0");
    auto *choose = page_->firmwareWidget()->dropArea()->findChild<QAbstractButton *>(
        QStringLiteral("ChooseFirmwareFile"));
    ASSERT_TRUE(choose);
    EXPECT_EQ(choose->text(), "Choose a .bin firmware file");
    QTest::mouseClick(choose, Qt::LeftButton);
    QFileDialog *chooser = nullptr;
    // Looks for a visible Qt file dialog among the top-level widgets, as openDialog() does for
    // confirmations. The pointer is set inside the condition and is valid once the assertion has
    // passed.
    ASSERT_TRUE(waitFor([&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QFileDialog *>(window); dialog && dialog->isVisible())
                chooser = dialog;
        }
        return chooser != nullptr;
    }));
    EXPECT_TRUE(chooser->nameFilters().join(u' ').contains(QStringLiteral("*.bin")));
    chooser->selectFile(image);
    // QFileDialog makes accept() protected while QDialog has it public, so the call goes through
    // the base class. It is virtual, so the file dialog's own version still runs.
    static_cast<QDialog *>(chooser)->accept();
    ASSERT_TRUE(waitFor([&] {
        return page_->firmwareWidget()->findChild<QLabel *>("CurrentVersion")->text() == "2.0.0";
    }));
    EXPECT_TRUE(messages().contains("Firmware updated successfully"));
    auto *current = page_->firmwareWidget()->findChild<QLabel *>("CurrentVersion");
    // What a screen reader would get: the label's name has to be the version itself, and the row's
    // title goes into the description.
    QAccessibleInterface *readOut = QAccessible::queryAccessibleInterface(current);
    ASSERT_TRUE(readOut);
    EXPECT_EQ(readOut->text(QAccessible::Name), "2.0.0");
    EXPECT_EQ(readOut->text(QAccessible::Description), "Current Version");
}

// Tab walks the page's controls top to bottom, left column before right, each once, each
// named in words (an unnamed stop shows its class and object name).
TEST_F(DevicePage, TabReachesEveryControlInReadingOrder) {
    show();
    // Disabled controls are left out of the walk below, so a recorder with a stored version must
    // be connected for "Rollback" and the others to appear in the list.
    connect();
    QStringList reached;
    QWidget *start = page_.get();
    QWidget *at = start->nextInFocusChain();
    // The focus chain is a ring, so the walk ends when it is back at the page. The guard stops it
    // after 500 steps in case the ring does not lead back.
    for (int guard = 0; at != start && guard < 500; ++guard, at = at->nextInFocusChain()) {
        // The chain also holds hidden and disabled widgets, ones that take no focus by Tab, and
        // ones outside the page. None of these is a stop for the user.
        if (!at->isVisible() || !at->isEnabled() || !(at->focusPolicy() & Qt::TabFocus) ||
            !page_->isAncestorOf(at))
            continue;
        QAccessibleInterface *readOut = QAccessible::queryAccessibleInterface(at);
        const QString name = readOut ? readOut->text(QAccessible::Name) : QString();
        reached.append(name.isEmpty() ? QString::fromLatin1(at->metaObject()->className()) + u' ' +
                                            at->objectName()
                                      : name);
    }
    EXPECT_EQ(reached, (QStringList{"Refresh", "Reset Device", "Sync Clock", "Rollback",
                                    "Go to website", "Choose a .bin firmware file"}));
}

TEST_F(DevicePage, ListenerReactions) {
    struct Case {
        FirmwareState state;
        QString message;
        bool isError;
    };
    const std::vector<Case> cases{
        {FirmwareState::updateError(FirmwareErrorType::reset),
         "Error resetting device. Please try again.", true},
        {FirmwareState::updateError(FirmwareErrorType::time),
         "Error setting the time. Please try again", true},
        {FirmwareState::rollbackError(FirmwareErrorType::rollback),
         "Error rolling back the firmware. Please try again.", true},
        {FirmwareState::rollbackError(FirmwareErrorType::unknown),
         "There was an error. Please try again.", true},
        {FirmwareState::updateError(FirmwareErrorType::update),
         "Error updating firmware. Please try again.", true},
        {FirmwareState::rollbackSuccess(), "Firmware rolled back successfully", false},
        {FirmwareState::updateError(FirmwareErrorType::notAnImage),
         "This file is not a firmware image. Please upload a .bin firmware file for the device.",
         true},
        {FirmwareState::rollbackError(FirmwareErrorType::busy),
         "Another program is using the device. Please wait until it has finished and try again.",
         true},
    };
    // The recorder is not connected through connect() here: the listener is expected to react to
    // the firmware state alone.
    show();
    for (const Case &c : cases) {
        context_->messages.clear();
        context_->errors.clear();
        // The count is taken before the state goes out, so the check started by this very case is
        // what raises it.
        const int discoveries = recorder_.discoveries();
        firmware_->emit(c.state);
        // The message is there as soon as emit() returns, and exactly one is allowed. The check
        // that follows is asynchronous and is waited for.
        EXPECT_EQ(messages(), QStringList{c.message}) << c.state.toString().toStdString();
        EXPECT_EQ(context_->errors, QList<bool>{c.isError});
        EXPECT_FALSE(page_->listener()->progressDialog());
        EXPECT_TRUE(waitFor([&] { return recorder_.discoveries() > discoveries; }))
            << "a device check follows every result";
    }
    // Loading states of a rollback show nothing; the page gone, nothing reacts.
    context_->messages.clear();
    firmware_->emit(FirmwareState::rollbackLoading(20, FirmwareUpdateProgress::list, 1));
    // With the page its listener goes too, so the error emitted next must not produce a message
    // although the cubit is still alive.
    page_.reset();
    firmware_->emit(FirmwareState::updateError(FirmwareErrorType::unknown));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(DevicePage, WebsiteLinkOpensTheReleasesPage) {
    UrlCatcher catcher;
    // While this is set, Qt hands https addresses to the catcher and opens no browser.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    Env::initFromText("FIRMWARE_RELEASES_URL=https://example.test/firmware\n");
    show();
    QTest::mouseClick(page_->firmwareWidget()->websiteLink(), Qt::LeftButton);
    // Qt keeps a pointer to the handler object, so it has to be taken back before the catcher goes
    // out of scope.
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl("https://example.test/firmware")});
}

} // namespace
} // namespace qorvin

#include "device_page_widget_test.moc"
