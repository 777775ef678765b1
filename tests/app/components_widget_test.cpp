/*
 * Drives the button, dialog, list text, tooltip and snack bar widgets with synthetic mouse and key
 * events and reads the outcome through their accessors. Actions and dialog answers are coroutines
 * that go on only while the event loop turns, so results that come later are awaited with
 * QTest::qWaitFor and a limit in milliseconds. ShownButton and DialogRun hold the window a test
 * works on; DialogRun also receives the answer, so it has to outlive the coroutine writing into
 * it.
 */
#include "components/async_button.h"
#include "components/circular_progress_indicator.h"
#include "components/confirmation_dialog.h"
#include "components/list_text.h"
#include "components/snack_bar.h"
#include "components/tooltip_popup.h"

#include <QApplication>
#include <QCoroTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace qorvin {
namespace {

// The timer is a local of the coroutine, so it stays alive in the coroutine's frame while
// suspended. It has to be started before the co_await, because QCoro does not suspend on an
// inactive timer.
QCoro::Task<> pause(int milliseconds) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(milliseconds);
    co_await timer;
}

// The window owns the button as its child. It is declared first because the button's initialiser
// already takes its address as parent.
struct ShownButton {
    QWidget window;
    AsyncButton *button;
    explicit ShownButton(AsyncButton::Options options)
        : button(new AsyncButton(std::move(options), &window)) {
        window.resize(300, 100);
        button->setGeometry(10, 10, 200, 60);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// The double click and the extra click all arrive within the 1000 ms the action takes, so only the
// first press may start it and `runs` stays at 1.
TEST(AsyncButton, ADoubleClickRunsAOneSecondActionOnce) {
    int runs = 0;
    ShownButton shown(
        {QStringLiteral("Go"), {}, AsyncButtonStyle::primary, false, [&runs]() -> QCoro::Task<> {
             ++runs;
             co_await pause(1000);
         }});
    QTest::mouseDClick(shown.button, Qt::LeftButton);
    QTest::mouseClick(shown.button, Qt::LeftButton);
    EXPECT_TRUE(shown.button->isBusy());
    EXPECT_TRUE(shown.button->findChild<CircularProgressIndicator *>()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.button->isBusy(); }, 3000));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(shown.button->findChild<CircularProgressIndicator *>()->isVisible());
    // Usable again once the action is over.
    QTest::mouseClick(shown.button, Qt::LeftButton);
    // No wait is needed before this check: the action runs inside the click as far as its first
    // co_await, and the counter goes up before that.
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.button->isBusy(); }, 3000));
}

TEST(AsyncButton, WithoutAnActionItIsDisabledAndNeverBusy) {
    // The last option is the action. Left empty, it disables the button, so the click below starts
    // nothing.
    ShownButton shown({QStringLiteral("Go"), {}, AsyncButtonStyle::normal, true, {}});
    EXPECT_FALSE(shown.button->isEnabled());
    QTest::mouseClick(shown.button, Qt::LeftButton);
    EXPECT_FALSE(shown.button->isBusy());
    EXPECT_FALSE(shown.button->findChild<CircularProgressIndicator *>()->isVisible());
}

TEST(AsyncButton, AFailingActionLeavesTheButtonUsable) {
    int runs = 0;
    ShownButton shown(
        {QStringLiteral("Go"), {}, AsyncButtonStyle::small, true, [&runs]() -> QCoro::Task<> {
             ++runs;
             co_await pause(10);
             // Thrown after a suspension, the exception comes up from the event loop and not out
             // of mouseClick(). The busy state has to end all the same, or the second click would
             // be ignored and `runs` would stay at 1.
             throw std::runtime_error("broken");
         }});
    QTest::mouseClick(shown.button, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.button->isBusy(); }, 2000));
    QTest::mouseClick(shown.button, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.button->isBusy(); }, 2000));
    EXPECT_EQ(runs, 2);
}

// The button sits on the heap so that it can be destroyed while its action is still suspended. A
// coroutine lambda reaches its captures through the closure object, so writing `finished` after
// the pause needs the closure to be kept alive beyond the button.
TEST(AsyncButton, AnActionOutlivingItsButtonChangesNothing) {
    bool finished = false;
    auto shown = std::make_unique<ShownButton>(AsyncButton::Options{
        QStringLiteral("Go"), {}, AsyncButtonStyle::primary, false, [&finished]() -> QCoro::Task<> {
            co_await pause(50);
            finished = true;
        }});
    QTest::mouseClick(shown->button, Qt::LeftButton);
    shown.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 2000));
    // Turns the event loop a little longer, so that whatever follows the end of the action also
    // runs while the button is already gone.
    QTest::qWait(10);
}

// Shows a confirmation dialog and records what it completes with.
struct DialogRun {
    QWidget host;
    // Needed beside `result`, which is empty both before an answer and after a refusal.
    bool done = false;
    std::optional<bool> result;
    ConfirmationDialog *dialog = nullptr;

    DialogRun() {
        host.resize(800, 600);
        host.show();
        // The run is passed as a parameter, not captured: the closure is a temporary that ends
        // with this statement, while parameters are kept in the coroutine's frame until the dialog
        // is answered.
        [](DialogRun &run) -> QCoro::Task<> {
            run.result = co_await ConfirmationDialog::show(
                &run.host, QStringLiteral("Reset"), new QLabel(QStringLiteral("Sure?")),
                QStringLiteral("Reset"), QStringLiteral("Cancel"));
            run.done = true;
        }(*this);
        // show() hands back an awaitable and not the dialog, so the dialog is looked up among the
        // top-level windows. This relies on it being visible before the coroutine first suspends;
        // otherwise `dialog` stays null and the test stops at its ASSERT.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<ConfirmationDialog *>(widget);
                found && found->isVisible())
                dialog = found;
        }
    }
};

TEST(ConfirmationDialog, OnlyConfirmingGivesAValue) {
    enum class Close { confirm, cancel, escape, besideThePanel, returnKey, tabThenReturn };
    const std::vector<std::pair<Close, std::optional<bool>>> cases{
        {Close::confirm, true},
        // The harmless answer is the default: Return alone never confirms.
        {Close::returnKey, std::nullopt},
        // Moving to the confirm button on purpose and pressing Return does.
        {Close::tabThenReturn, true},
        {Close::cancel, std::nullopt},
        {Close::escape, std::nullopt},
        {Close::besideThePanel, std::nullopt},
    };
    for (const auto &[how, expected] : cases) {
        DialogRun run;
        ASSERT_TRUE(run.dialog);
        // Turns null by itself when the dialog is deleted, whereas run.dialog would be left
        // dangling.
        const QPointer<ConfirmationDialog> shown(run.dialog);
        EXPECT_EQ(run.dialog->panel()->width(), 480);
        switch (how) {
        case Close::confirm:
            QTest::mouseClick(run.dialog->confirmButton(), Qt::LeftButton);
            break;
        case Close::cancel:
            QTest::mouseClick(run.dialog->cancelButton(), Qt::LeftButton);
            break;
        case Close::escape:
            QTest::keyClick(run.dialog, Qt::Key_Escape);
            break;
        case Close::besideThePanel:
            // The click goes to the dialog itself, at its top left corner, where the panel does
            // not reach.
            QTest::mouseClick(run.dialog, Qt::LeftButton, {}, QPoint(2, 2));
            break;
        case Close::returnKey:
            EXPECT_EQ(run.dialog->focusWidget(), run.dialog->cancelButton());
            EXPECT_TRUE(run.dialog->cancelButton()->isDefault());
            QTest::keyClick(run.dialog->focusWidget(), Qt::Key_Return);
            break;
        case Close::tabThenReturn:
            // Sets the focus directly instead of sending a Tab key, so the case does not depend on
            // the tab order.
            run.dialog->confirmButton()->setFocus();
            QTest::keyClick(run.dialog->focusWidget(), Qt::Key_Return);
            break;
        }
        // On failure the number printed is the position in Close, counted from 0: 3 means
        // besideThePanel, 5 tabThenReturn.
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.done; }, 2000)) << int(how);
        EXPECT_EQ(run.result, expected) << int(how);
        // An answered dialog does not stay behind, hidden, in its window.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }, 2000)) << int(how);
    }
}

TEST(ListText, TheErrorStateAddsASecondLine) {
    ListText failed(QStringLiteral("Export"), ProcessingState::error);
    ASSERT_TRUE(failed.errorLabel());
    EXPECT_EQ(failed.errorLabel()->text(), QStringLiteral("There was an error, please try again."));
    // The error label and one other. The four states below must come out with a single label.
    EXPECT_EQ(failed.findChildren<QLabel *>().size(), 2);
    for (ProcessingState state :
         {ProcessingState::allDone, ProcessingState::processingLmrFile,
          ProcessingState::processingAnalysis, ProcessingState::generatingReport}) {
        ListText other(QStringLiteral("Export"), state);
        EXPECT_FALSE(other.errorLabel());
        EXPECT_EQ(other.findChildren<QLabel *>().size(), 1);
    }
}

TEST(TooltipPopup, OpensOnRequestAndClosesOnATapOnThePanelOrTheCloseIcon) {
    QWidget window;
    window.resize(600, 400);
    TooltipController controller;
    auto *popup = new TooltipPopup(QStringLiteral("Error log"), QStringLiteral("disk full"),
                                   &controller, &window);
    popup->move(300, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // overlay() is null while the tooltip is closed, which is how opening and closing are told
    // apart below.
    EXPECT_FALSE(popup->overlay());

    controller.show();
    ASSERT_TRUE(popup->overlay());
    // Above the anchor, overlapping it.
    EXPECT_LT(popup->panel()->geometry().top(), 300);
    QTest::mouseClick(popup->panel(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(controller.isShowing());
    EXPECT_FALSE(popup->overlay());

    // Opens a second time for the other way of closing. The panel is asked for again, since the
    // overlay was gone in between.
    controller.show();
    auto *close = popup->panel()->findChild<QToolButton *>();
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(controller.isShowing());
    EXPECT_FALSE(popup->overlay());
}

TEST(SnackBarMessenger, ShowsOneMessageAtATimeInItsColour) {
    QWidget window;
    window.resize(800, 600);
    auto *messenger = new SnackBarMessenger(&window);
    window.show();
    messenger->showMessage(QStringLiteral("Disk full"), true);
    messenger->showMessage(QStringLiteral("Copied"), false);
    EXPECT_TRUE(messenger->bar()->isVisible());
    EXPECT_EQ(messenger->bar()->text(), QStringLiteral("Disk full"));
    EXPECT_TRUE(messenger->bar()->property("isError").toBool());
    // The message on show is not counted: of the two sent, "Disk full" is in the bar and "Copied"
    // waits.
    EXPECT_EQ(messenger->queued(), 1);
    // At the bottom of the window.
    EXPECT_GT(messenger->geometry().top(), 500);
}

TEST(SnackBarMessenger, EachMessageStaysItsOwnTime) {
    QWidget window;
    window.resize(800, 600);
    auto *messenger = new SnackBarMessenger(&window);
    window.show();
    messenger->showMessage(QStringLiteral("Do not disconnect"), false, std::chrono::seconds(3));
    messenger->showMessage(QStringLiteral("Copied"), false);
    // shownFor() tells of the message in the bar, not of the one last queued: 3 seconds now, the
    // default once "Copied" has moved up.
    EXPECT_EQ(messenger->shownFor(), std::chrono::seconds(3));
    // The limit has to exceed the 3 seconds of the first message, with room for the change to the
    // next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return messenger->bar()->text() == "Copied"; }, 10000));
    EXPECT_EQ(messenger->shownFor(), SnackBarMessenger::kDefaultShownFor);
}

} // namespace
} // namespace qorvin
