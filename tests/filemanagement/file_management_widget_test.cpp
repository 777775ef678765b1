/*
 * Drives the file-management screens through a real router, with real job and card cubits, a store
 * on disk and small scripts as the analysis program. Many tests lay out exports by date and name,
 * call reload() so that the history scans them, then find a row with statusOf(), press its buttons
 * and wait for the files or messages that follow. Marker files in an export's directory give its
 * state: none for complete, .4 for an error, and .1 to .3 for work in progress. Jobs and scans are
 * asynchronous, so their results are awaited with time limits.
 */
#include "components/async_button.h"
#include "components/circular_progress_indicator.h"
#include "components/confirmation_dialog.h"
#include "components/file_status_trailing.h"
#include "components/language_change.h"
#include "components/tooltip_popup.h"
#include "core/app_paths.h"
#include "core/service_registry.h"
#include "device/firmware/firmware_cubit.h"
#include "filemanagement/pages/downloader_history_widget.h"
#include "filemanagement/pages/drag_drop_widget.h"
#include "filemanagement/pages/export_overview_widget.h"
#include "filemanagement/pages/export_timeline_chart.h"
#include "filemanagement/pages/extractor_process_page.h"
#include "filemanagement/pages/file_downloader_page.h"
#include "filemanagement/pages/file_manager_page.h"
#include "filemanagement/pages/sd_cards_connection_widget.h"
#include "filemanagement/pages/staging_copies_widget.h"
#include "filemanagement/sd_cards_cubit.h"
#include "files/marker_lock.h"
#include "jobs/analysis_job_cubit.h"
#include "jobs/card_file_copier_job_cubit.h"
#include "jobs/downloader_cubit.h"
#include "jobs/extractor_cubit.h"
#include "jobs/jobs_cubit.h"
#include "l10n/app_locale.h"
#include "l10n/s.h"
#include "provenance/manifest_builder.h"
#include "route_pages.h"
#include "router.h"
#include "settings/settings_cubit.h"
#include "store/store_history_loader.h"
#include "support/job_test_support.h"
#include "support/lmr_fixture.h"
#include "support/test_support.h"
#include "test_paths.h"

#include <QAccessible>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

namespace qorvin {
namespace {

using test::makeDir;
using test::writeFile;

// The file-management pages on a real router, with the job list and the cards registered as
// the application registers them, a store in the test's own home, and messages recorded.
class FileManagement : public ::testing::Test {
protected:
    // The order matters. The store left by the previous test goes before any page can scan it, the
    // registry exists before cubits are registered in it, and the router comes last because its
    // first page is the history, which starts loading at once.
    void SetUp() override {
        Router::setAnimationsEnabled(false);
        QDir(AppPaths::supportDir()).removeRecursively();
        context = test::installRegistry(dir.path() + "/settings.conf");
        ServiceRegistry &registry = ServiceRegistry::instance();
        // The registry takes ownership of both cubits, and the fixture keeps plain pointers to
        // them.
        jobs = &registry.registerEager(std::make_unique<JobsCubit>());
        cards = &registry.registerEager(std::make_unique<SdCardsCubit>());
        router = std::make_unique<Router>(routePages(context->settings(), firmware),
                                          QStringLiteral("/auth/extractorHistory"));
        router->resize(1200, 900);
        router->show();
    }
    // Takes the pages down before the fixture's own members are destroyed, among them the firmware
    // cubit that the routes were built with.
    void TearDown() override { router.reset(); }

    FirmwareCubit firmware;

    // Finds a page whether it is the routed widget itself or sits somewhere inside it. The result
    // is null while another screen is shown, and the tests use that to tell whether navigation has
    // happened.
    template <typename Page> Page *page() const {
        QWidget *top = router->currentPage();
        if (auto *direct = qobject_cast<Page *>(top))
            return direct;
        return top ? top->findChild<Page *>() : nullptr;
    }
    FileManagerPage *home() const { return page<FileManagerPage>(); }
    // Works only while the history screen is shown, because home() is null on other routes and is
    // not checked here.
    DownloaderHistoryWidget *history() const { return home()->history(); }

    // Scans the store again and waits until the history shows the result.
    void reload() {
        // A scan already under way may have started before the test's last change.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !history()->loader()->isScanning(); }, 5000));
        // The spy is in place before the scan starts, so its signal cannot be missed. A failed
        // ASSERT in this helper leaves the helper alone: the failure is recorded and the calling
        // test carries on.
        QSignalSpy shown(history(), &DownloaderHistoryWidget::reloaded);
        history()->_loadDirectories();
        ASSERT_TRUE(shown.wait(5000));
        // Widgets added to a shown layout appear on the next turn of the event loop.
        QCoreApplication::processEvents();
    }
    QString exportDir(const QString &date, const QString &name) const {
        return AppPaths::dataRoot() + u'/' + date + u'/' + name;
    }
    // Whether the analysis has written its report and a scan begun after that shows the export
    // complete. A scan from before the report may predate the analysis and show the moment
    // between the import's end and the analysis's start.
    bool analysedAndShownComplete(const QString &date, const QString &name) {
        // This check is cheap and comes first, so a caller that polls does not start a scan until
        // there is a report to show.
        if (!QFile::exists(exportDir(date, name) + "/report.txt"))
            return false;
        reload();
        // The row is looked up after the scan, so the answer comes from what that scan has shown.
        // A missing row counts as not complete.
        FileStatusWidget *status = history()->statusOf(date, name);
        return status && status->completeButton();
    }
    // Makes a file in the drop directory and returns its path. The size is set by resizing instead
    // of writing content, which keeps the cases around the 4 GB limit quick.
    QString file(const QString &name, qint64 size = 10) const {
        const QString path = dir.path() + "/drop/" + name;
        writeFile(path);
        QFile f(path);
        f.resize(size);
        return path;
    }

    QTemporaryDir dir;
    test::TestRootContext *context = nullptr;
    JobsCubit *jobs = nullptr;
    SdCardsCubit *cards = nullptr;
    // Declared last, so even without TearDown it would be destroyed before the other members.
    std::unique_ptr<Router> router;
};

// One drop and its outcome. A case is either refused, with a message, or accepted, and then opens
// the extraction screen with loose files or with an archive, not both.
struct DropCase {
    const char *what;
    QStringList names;
    // Sizes by name; 10 bytes when not given.
    QMap<QString, qint64> sizes;
    // Empty when the drop must be accepted.
    QString message;
    QStringList files;
    // When this is empty, an accepted drop is expected to arrive as the list in files.
    QString archive;
};

// The extension is compared with its case, so REC.LMR is refused. It is checked for the whole drop
// before sizes are looked at: big.lmr is over the limit, but together with c.txt the message is
// about the format.
TEST_F(FileManagement, DropChecksComeInOrderAndOpenTheRightExtraction) {
    // One byte over the limit. A file of exactly maxFileSize is accepted, as the case at the limit
    // shows.
    const qint64 tooLarge = DragDropWidget::maxFileSize + 1;
    const std::vector<DropCase> cases{
        {"upper-case extension",
         {"REC.LMR"},
         {},
         "File is not a .zip file or a .lmr file.",
         {},
         {}},
        {"one unsupported among good ones",
         {"a.lmr", "b.txt"},
         {},
         "File is not a .zip file or a .lmr file.",
         {},
         {}},
        {"no extension at all", {"archive"}, {}, "File is not a .zip file or a .lmr file.", {}, {}},
        {"too large",
         {"big.lmr"},
         {{"big.lmr", tooLarge}},
         "File is too large. Please upload a file less than 4 GB.",
         {},
         {}},
        {"format is checked before size",
         {"big.lmr", "c.txt"},
         {{"big.lmr", tooLarge}},
         "File is not a .zip file or a .lmr file.",
         {},
         {}},
        {"just at the limit",
         {"max.lmr"},
         {{"max.lmr", DragDropWidget::maxFileSize}},
         {},
         {"max.lmr"},
         {}},
        {"archive first opens only the archive", {"x.zip", "y.lmr"}, {}, {}, {}, "x.zip"},
        {"recording first opens both as files", {"y.lmr", "x.zip"}, {}, {}, {"y.lmr", "x.zip"}, {}},
    };
    for (const DropCase &c : cases) {
        SCOPED_TRACE(c.what);
        // An accepted case leaves the extraction screen open, where home() would be null, so each
        // case starts again from the history.
        router->go(QStringLiteral("/auth/extractorHistory"));
        context->messages.clear();
        QList<DroppedFile> dropped;
        for (const QString &name : c.names)
            dropped.append({file(name, c.sizes.value(name, 10)), name});
        home()->dropArea()->handleDrop(dropped);

        // A refused drop gives exactly one message, even with several files in it, and the
        // location does not change.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(context->messages, QStringList{c.message});
            EXPECT_EQ(router->location(), QStringLiteral("/auth/extractorHistory"));
            continue;
        }
        EXPECT_TRUE(context->messages.isEmpty());
        auto *process = page<ExtractorProcessPage>();
        ASSERT_TRUE(process);
        const ExtractorCubit *job = process->extractionJob();
        // The first file decides. With x.zip before y.lmr the job gets the archive and the
        // recording is left out. With y.lmr before x.zip both paths go in as files, in the order
        // of the drop.
        if (c.archive.isEmpty()) {
            QStringList expected;
            for (const QString &name : c.files)
                expected.append(dir.path() + "/drop/" + name);
            EXPECT_EQ(job->filePaths(), expected);
            EXPECT_FALSE(job->archivePath());
        } else {
            EXPECT_EQ(job->archivePath(), dir.path() + "/drop/" + c.archive);
            EXPECT_FALSE(job->filePaths());
        }
    }
}

TEST_F(FileManagement, DraggingOverTheZoneShowsAndADropHandsOverTheFiles) {
    DragDropWidget *drop = home()->dropArea();
    // Drag events point to the mime data without owning it, so one object serves all the events of
    // this test and is deleted at the end.
    auto *mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(file("a.lmr"))});
    const QPoint centre = drop->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(drop, &enter);
    EXPECT_TRUE(drop->isDragging());
    QDragLeaveEvent leave;
    QApplication::sendEvent(drop, &leave);
    EXPECT_FALSE(drop->isDragging());

    // The leave event ended the first drag, so the drop needs a new enter before it. The drop
    // itself must also end the dragging state, since no leave event follows it.
    QApplication::sendEvent(drop, &enter);
    QDropEvent dropped(centre, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(drop, &dropped);
    EXPECT_FALSE(drop->isDragging());
    ASSERT_TRUE(page<ExtractorProcessPage>());
    EXPECT_EQ(page<ExtractorProcessPage>()->extractionJob()->filePaths(),
              QStringList{dir.path() + "/drop/a.lmr"});
    delete mime;
}

// The markers and the log describe the export on disk, and the flags say which controls its row
// must have. The text in what is also the export's name.
struct StatusCase {
    const char *what;
    QList<QByteArray> markers;
    bool hasLog;
    bool progress, complete, retry, viewLogs, verify;
};

TEST_F(FileManagement, EachStatusShowsItsControlsAndAlwaysRemove) {
    const std::vector<StatusCase> cases{
        {"done", {}, false, false, true, false, false, true},
        // No manifest to check against until the recordings are in.
        {"extracting", {".1"}, false, true, false, false, false, false},
        {"analysing", {".2"}, false, true, false, false, false, true},
        {"report", {".3"}, false, true, false, false, false, true},
        {"error with log", {".4"}, true, false, false, true, true, true},
        {"error without log", {".4"}, false, false, false, true, false, true},
    };
    // Running jobs hold their markers; these stand in for them.
    std::vector<MarkerLock> running;
    for (const StatusCase &c : cases) {
        const QString exportPath = exportDir("2024-03-05", c.what);
        makeDir(exportPath);
        for (const QByteArray &marker : c.markers) {
            const QString name = QString::fromLatin1(marker);
            // A marker for a running job counts as live only while its lock is held, so .1 and .2
            // are locked, and the vector keeps the locks until the test ends. The markers .3 and
            // .4 are plain files.
            if (name == ".1" || name == ".2")
                running.push_back(MarkerLock::acquire(exportPath, name, MarkerLock::Mode::shared));
            else
                writeFile(exportPath + u'/' + name);
        }
        if (c.hasLog)
            writeFile(exportPath + "/Error_log.txt", "rsync: write failed");
    }
    // All the exports are in place before this single scan, so the rows are checked side by side
    // under one date.
    reload();
    history()->setExpanded("2024-03-05", true);
    for (const StatusCase &c : cases) {
        SCOPED_TRACE(c.what);
        FileStatusWidget *status = history()->statusOf("2024-03-05", c.what);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->progressButton() != nullptr, c.progress);
        EXPECT_EQ(status->completeButton() != nullptr, c.complete);
        EXPECT_EQ(status->retryButton() != nullptr, c.retry);
        EXPECT_EQ(status->viewLogsButton() != nullptr, c.viewLogs);
        EXPECT_EQ(status->verifyButton() != nullptr, c.verify);
        ASSERT_TRUE(status->removeButton());
        EXPECT_TRUE(status->removeButton()->isEnabled());
        // The progress button only displays the state, so it must not react to clicks.
        if (status->progressButton()) {
            EXPECT_FALSE(status->progressButton()->isEnabled());
        }
    }

    // The log opens in a pop-up.
    FileStatusWidget *failed = history()->statusOf("2024-03-05", "error with log");
    QTest::mouseClick(failed->viewLogsButton(), Qt::LeftButton);
    auto *popup = failed->findChild<TooltipPopup *>();
    ASSERT_TRUE(popup && popup->overlay());
    bool showsLog = false;
    // The pop-up may hold other labels besides the log, so one label with exactly this text is
    // enough.
    for (QLabel *label : popup->overlay()->findChildren<QLabel *>())
        showsLog |= label->text() == QStringLiteral("rsync: write failed");
    EXPECT_TRUE(showsLog);
}

// Each case is an export with two recordings, an optional manifest and an optional change made to
// it later. The text in what is also the export's name.
struct VerifyCase {
    const char *what;
    bool withManifest;
    // Done to the export after its manifest was written.
    std::function<void(const QString &exportPath)> change;
    // Compared as a beginning, because the message for a broken manifest goes on with the reason.
    QString message;
    bool isError;
};

TEST_F(FileManagement, VerifyTellsHowTheRecordingsCompareWithTheManifest) {
    // Overwrites one byte in place: "recording a" becomes "Xecording a". Name and size stay as the
    // manifest has them, so only a comparison of the content can notice it.
    const auto flipFirstByte = [](const QString &path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write("X");
    };
    const std::vector<VerifyCase> cases{
        {"clean", true, {}, "All 2 recordings match the manifest.", false},
        {"flipped and extra", true,
         [&](const QString &path) {
             flipFirstByte(path + "/a.lmr");
             writeFile(path + "/c.lmr", "new");
         },
         "Recordings differ from the manifest: a.lmr changed, c.lmr not in the manifest", true},
        {"missing", true, [](const QString &path) { QFile::remove(path + "/b.lmr"); },
         "Recordings differ from the manifest: b.lmr missing", true},
        {"broken manifest", true,
         [](const QString &path) { writeFile(path + "/.qorvin-manifest.json", "{not json"); },
         "The manifest cannot be trusted:", true},
        {"older export",
         false,
         {},
         "This export has no manifest to verify against: it was made before manifests were "
         "written.",
         false},
    };
    for (const VerifyCase &c : cases) {
        const QString exportPath = exportDir("2024-03-05", c.what);
        writeFile(exportPath + "/a.lmr", "recording a");
        writeFile(exportPath + "/b.lmr", "recording b");
        // The manifest is built from the untouched files, and the change comes after it. In the
        // other order the manifest would describe the changed files and everything would match.
        if (c.withManifest)
            writeManifest(exportPath, buildManifest(exportPath, {}, {}, "test"));
        if (c.change)
            c.change(exportPath);
    }
    reload();
    history()->setExpanded("2024-03-05", true);
    for (const VerifyCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists are emptied, so that front() below belongs to this case. They run in step:
        // errors tells for the message at the same position whether it was shown as an error.
        context->messages.clear();
        context->errors.clear();
        QPushButton *verify = history()->statusOf("2024-03-05", c.what)->verifyButton();
        ASSERT_TRUE(verify);
        QTest::mouseClick(verify, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !context->messages.isEmpty(); }, 10000));
        EXPECT_TRUE(context->messages.front().startsWith(c.message))
            << context->messages.front().toStdString();
        EXPECT_EQ(context->errors.front(), c.isError);
        // The button takes part in the next verification too, so it must be usable again once the
        // result is shown.
        EXPECT_TRUE(verify->isEnabled());
    }
}

// Finds the confirmation dialog on screen and presses one of its buttons.
ConfirmationDialog *visibleConfirmation() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<ConfirmationDialog *>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}

// Waits up to two seconds, because the dialog comes up some time after the click that asks for it.
// The result is null when none appears, so callers check it before use.
ConfirmationDialog *shownConfirmation() {
    if (!QTest::qWaitFor([] { return visibleConfirmation() != nullptr; }, 2000))
        return nullptr;
    return visibleConfirmation();
}

// Waits for the dialog by itself, so it can directly follow the click. If no dialog appears, the
// ASSERT ends this helper with a failure, but the test that called it continues.
void answerConfirmation(bool confirm) {
    ConfirmationDialog *dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<ConfirmationDialog *>(widget);
                    found && found->isVisible())
                    dialog = found;
            }
            return dialog != nullptr;
        },
        2000));
    QTest::mouseClick(confirm ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
}

TEST_F(FileManagement, RemovingTheLastExportOfADateTakesTheDateAwayOnlyWhenConfirmed) {
    makeDir(exportDir("2024-03-05", "P01"));
    writeFile(exportDir("2024-03-05", "P01") + "/a.lmr");
    // A second date that nobody touches, to show that the removal takes away one date and not the
    // whole list.
    makeDir(exportDir("2024-03-06", "Q"));
    reload();
    history()->setExpanded("2024-03-05", true);

    // Return answers with the harmless choice.
    QTest::mouseClick(history()->statusOf("2024-03-05", "P01")->removeButton(), Qt::LeftButton);
    ConfirmationDialog *asked = shownConfirmation();
    ASSERT_TRUE(asked);
    // The key press goes to whatever has the focus, so the test stops here unless that is the
    // cancel button.
    ASSERT_EQ(asked->focusWidget(), asked->cancelButton());
    QTest::keyClick(asked->focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([] { return !visibleConfirmation(); }, 2000));
    // The files are checked after a fresh scan, so the history and the disk are both up to date
    // when the export is expected to be still there.
    reload();
    EXPECT_TRUE(QDir(exportDir("2024-03-05", "P01")).exists());

    QTest::mouseClick(history()->statusOf("2024-03-05", "P01")->removeButton(), Qt::LeftButton);
    answerConfirmation(false);
    reload();
    EXPECT_TRUE(QDir(exportDir("2024-03-05", "P01")).exists());
    ASSERT_TRUE(history()->statusOf("2024-03-05", "P01"));

    QTest::mouseClick(history()->statusOf("2024-03-05", "P01")->removeButton(), Qt::LeftButton);
    answerConfirmation(true);
    // The removal runs after the click has returned, so the directory is polled before the history
    // is scanned again.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !QDir(exportDir("2024-03-05", "P01")).exists(); }, 5000));
    reload();
    // The empty date directory stays on disk but is no longer listed.
    EXPECT_TRUE(QDir(AppPaths::dataRoot() + "/2024-03-05").exists());
    EXPECT_FALSE(history()->dateHeader("2024-03-05"));
    EXPECT_TRUE(history()->dateHeader("2024-03-06"));
}

// An export whose job was cut short is in error with its reason; Retry reruns the analysis and
// the next rescan shows it completed.
TEST_F(FileManagement, RetryBringsAnExportInErrorToCompleted) {
    const QString tools = dir.path() + "/tools";
    makeDir(tools);
    // The analysis program is a script that receives the export directory as its first argument
    // and writes the report there. The report is what analysedAndShownComplete() waits for.
    QCoro::waitFor(context->settings().setAnalysisBinaryPath(
        test::writeScript(tools, "analyse", "echo report > \"$1/report.txt\"\n")));
    const QString exportPath = exportDir("2024-03-05", "P01");
    writeFile(exportPath + "/a.lmr", "rec");
    // An error marker that nobody holds, together with a log, gives the row both Retry and View
    // Logs.
    writeFile(exportPath + "/.4");
    writeFile(exportPath + "/Error_log.txt",
              "Interrupted: the application was closed while the analysis was running.");
    reload();
    history()->setExpanded("2024-03-05", true);
    FileStatusWidget *status = history()->statusOf("2024-03-05", "P01");
    ASSERT_TRUE(status && status->retryButton() && status->viewLogsButton());

    QTest::mouseClick(status->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return analysedAndShownComplete("2024-03-05", "P01"); }, 10000));
    // A retry that succeeds must also take away the old log, or the reason of the earlier failure
    // would stay beside a complete export.
    EXPECT_FALSE(QFile::exists(exportPath + "/Error_log.txt"));
}

// A job killed with its process leaves a marker nobody holds: the history shows the export
// interrupted, with its reason, and Retry brings it to completed.
TEST_F(FileManagement, AKilledJobsExportShowsInterruptedAndRetryCompletesIt) {
    const QString tools = dir.path() + "/tools";
    makeDir(tools);
    const QString qorvin = QStringLiteral(QORVIN_BIN_DIR "/qorvin");
    // The script sleeps for 30 seconds, which leaves time to kill the import while the analysis is
    // still running. With exec the shell turns into the sleep and does not stay behind as its
    // parent.
    const QString slow = test::writeScript(tools, "slow", "exec sleep 30\n");
    QProcess setting;
    // The import runs in a process of its own, so the analysis program is set through the same
    // command line tool before it starts.
    setting.start(qorvin, {"settings", "set", "analysis-binary", slow});
    ASSERT_TRUE(setting.waitForFinished(20000));
    writeFile(dir.path() + "/in/a.lmr", "rec");

    QProcess import;
    import.start(qorvin, {"import", "P01", dir.path() + "/in/a.lmr"});
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QString exportPath = exportDir(today, "P01");
    // The marker .2 belongs to the analysis, so once it exists the import stage is over and the
    // kill lands in the middle of the analysis.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(exportPath + "/.2"); }, 20000));
    import.kill();
    ASSERT_TRUE(import.waitForFinished(10000));

    history()->setExpanded(today, true);
    // The kernel may drop a dead process's locks a moment after its parent has seen it end, so
    // the first rescan can still see the job running; a later one must not.
    FileStatusWidget *status = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            reload();
            status = history()->statusOf(today, "P01");
            return status && status->retryButton() && status->viewLogsButton();
        },
        5000));
    // The log text did not come from the killed process: it is the history's own account of a
    // marker without a holder.
    EXPECT_TRUE(status->data().errorLog.value_or(QString()).startsWith("Interrupted"));

    // From here the analysis runs inside the test's process, so its own settings get a script that
    // finishes at once.
    QCoro::waitFor(context->settings().setAnalysisBinaryPath(
        test::writeScript(tools, "analyse", "echo report > \"$1/report.txt\"\n")));
    QTest::mouseClick(status->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return analysedAndShownComplete(today, "P01"); }, 20000));
}

// "Close app" in the tray ends the process at once, jobs and all. At the next start the history
// shows the import and the analysis it cut short as interrupted, and Retry completes each.
TEST_F(FileManagement, ClosingTheAppFromTheTrayMidJobLeavesInterruptedExportsThatRetryCompletes) {
    const QString tools = dir.path() + "/tools";
    makeDir(tools);
    QProcess setting;
    setting.start(QStringLiteral(QORVIN_BIN_DIR "/qorvin"),
                  {"settings", "set", "analysis-binary",
                   test::writeScript(tools, "slow", "exec sleep 30\n")});
    ASSERT_TRUE(setting.waitForFinished(20000));
    // This export already has its recording and is there to be analysed. The other one does not
    // exist yet and is created by the import, so both kinds of job are under way when the app
    // closes.
    const QString analysed = exportDir("2024-03-05", "Analysed");
    writeFile(analysed + "/a.lmr", "rec");
    const QString importing = exportDir("2024-03-05", "Importing");
    // Enough bytes that the copy is still under way when the menu is used; links spare the
    // test writing them all.
    const QString first = dir.path() + "/drop/r0.lmr";
    // The file has 32 MiB. With the 15 links made below the import sees 16 recordings, 512 MiB to
    // copy, although the test has written only the first one.
    writeFile(first, QByteArray(32 * 1024 * 1024, 'r'));
    QStringList recordings{first};
    for (int i = 1; i < 16; ++i) {
        const QString link = dir.path() + QStringLiteral("/drop/r%1.lmr").arg(i);
        // Hard links, not symbolic ones, so each name is an ordinary file to the import. link()
        // returns 0 on success.
        ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(link).constData()),
                  0);
        recordings.append(link);
    }

    QProcess app;
    // The helper program gets the export to analyse, the export to import into, and then the
    // recordings.
    app.start(QStringLiteral(QORVIN_BIN_DIR "/close_app_fixture"),
              QStringList{analysed, importing} + recordings);
    ASSERT_TRUE(app.waitForFinished(60000));
    // Closing from the tray has to look like an ordinary end: no crash, and exit code 0. The
    // helper's error output is shown when the code differs.
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();

    history()->setExpanded("2024-03-05", true);
    // Returns the row once it offers both Retry and View Logs, otherwise null, so it serves as a
    // condition while polling and as access to the row afterwards.
    const auto interrupted = [&](const QString &name) {
        FileStatusWidget *status = history()->statusOf("2024-03-05", name);
        return status && status->retryButton() && status->viewLogsButton() ? status : nullptr;
    };
    // The kernel may drop a dead process's locks a moment after its parent has seen it end.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            reload();
            return interrupted("Analysed") && interrupted("Importing");
        },
        5000));
    // The two logs differ in their last words, so the reason names the stage that was cut short
    // and not merely that something was.
    EXPECT_EQ(interrupted("Importing")->data().errorLog,
              "Interrupted: the application was closed while the recordings were imported.");
    EXPECT_EQ(interrupted("Analysed")->data().errorLog,
              "Interrupted: the application was closed while the analysis ran.");

    QCoro::waitFor(context->settings().setAnalysisBinaryPath(
        test::writeScript(tools, "analyse", "echo report > \"$1/report.txt\"\n")));
    // The retries run one after the other. The row is looked up again for each, because the scans
    // made while waiting for the first come in between.
    for (const QString &name : {QStringLiteral("Analysed"), QStringLiteral("Importing")}) {
        SCOPED_TRACE(name.toStdString());
        QTest::mouseClick(interrupted(name)->retryButton(), Qt::LeftButton);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return analysedAndShownComplete("2024-03-05", name); }, 20000));
    }
}

TEST_F(FileManagement, TheFirstLoadCreatesTheDataRootAndDatesComeNewestFirstCollapsed) {
    // SetUp removed the whole support directory and this test has made nothing yet, so a data root
    // that exists now was created by the first load.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !history()->isLoading(); }, 5000));
    EXPECT_TRUE(QDir(AppPaths::dataRoot()).exists());
    // Created with the older date first, so the expected order cannot come from the order of
    // creation.
    makeDir(exportDir("2024-01-02", "A"));
    makeDir(exportDir("2024-01-10", "B"));
    reload();
    const QList<QToolButton *> headers = history()->findChildren<QToolButton *>();
    QStringList dates;
    for (QToolButton *header : headers) {
        // Hidden headers are left out of the list of dates, but no header, hidden or not, may
        // start expanded.
        if (header->isVisible())
            dates.append(header->text());
        EXPECT_FALSE(header->isChecked());
    }
    EXPECT_EQ(dates, (QStringList{"2024-01-10", "2024-01-02"}));
    // A collapsed date may have no row yet or a hidden one, and both are right.
    FileStatusWidget *closed = history()->statusOf("2024-01-10", "B");
    EXPECT_TRUE(!closed || !closed->isVisible());
}

// The dates holding what the user is working on open by themselves: an export being processed,
// or one this run has extracted or analysed (also once it is done). Others stay closed, and a
// date the user closes again stays closed for that export.
TEST_F(FileManagement, TheHistoryOpensTheDatesOfWhatIsBeingWorkedOn) {
    const QString tools = dir.path() + "/tools";
    makeDir(tools);
    QCoro::waitFor(context->settings().setAnalysisBinaryPath(
        test::writeScript(tools, "analyse", "echo report > \"$1/report.txt\"\n")));
    // Nothing holds a marker here and this run has done no work on it, so it is the date that must
    // stay closed.
    makeDir(exportDir("2024-01-01", "Old"));
    const QString extracting = exportDir("2024-01-02", "Extracting");
    makeDir(extracting);
    // The lock has to live to the end of the test. If it were released, the next scan would see an
    // export whose job had gone.
    const MarkerLock extraction = MarkerLock::acquire(extracting, ".1", MarkerLock::Mode::shared);
    const QString analysing = exportDir("2024-01-03", "Analysing");
    makeDir(analysing);
    const MarkerLock analysis = MarkerLock::acquire(analysing, ".2", MarkerLock::Mode::shared);
    const QString finished = exportDir("2024-01-04", "Just finished");
    writeFile(finished + "/a.lmr", "rec");
    // This goes through the application's own job list. The export is complete when the scan runs,
    // and its date still opens because this run did the analysis.
    AnalysisJobCubit *job = jobs->analyze({finished});
    ASSERT_TRUE(QTest::qWaitFor([&] { return job->state().isCompleted(); }, 10000));
    reload();

    const std::vector<std::pair<QString, bool>> dates{
        {"2024-01-01", false},
        {"2024-01-02", true},
        {"2024-01-03", true},
        {"2024-01-04", true},
    };
    for (const auto &[date, open] : dates) {
        SCOPED_TRACE(date.toStdString());
        ASSERT_TRUE(history()->dateHeader(date));
        // The header's checked state and isExpanded() are both compared, so that the button and
        // the list cannot drift apart.
        EXPECT_EQ(history()->dateHeader(date)->isChecked(), open);
        EXPECT_EQ(history()->isExpanded(date), open);
    }
    FileStatusWidget *done = history()->statusOf("2024-01-04", "Just finished");
    ASSERT_TRUE(done && done->completeButton());
    EXPECT_TRUE(done->isVisible());

    // Closed by the user, a date stays closed through the next scans.
    history()->setExpanded("2024-01-02", false);
    // Changes the store between the two scans without starting any work. It must neither reopen
    // the date just closed nor open the date of Old, which is checked at the end.
    writeFile(exportDir("2024-01-01", "Old") + "/notes.txt");
    reload();
    EXPECT_FALSE(history()->dateHeader("2024-01-02")->isChecked());
    // A new export being processed opens its date again.
    const QString second = exportDir("2024-01-02", "Second");
    makeDir(second);
    // The first export on this date is still locked and has not reopened it. What opens the date
    // now is that this export was not being processed at the last scan.
    const MarkerLock secondExtraction = MarkerLock::acquire(second, ".1", MarkerLock::Mode::shared);
    reload();
    EXPECT_TRUE(history()->dateHeader("2024-01-02")->isChecked());
    EXPECT_FALSE(history()->dateHeader("2024-01-01")->isChecked());
}

TEST_F(FileManagement, AnEmptyHistorySaysHowToStart) {
    // The notice is checked after the first load, since before that it is not yet known whether
    // the store is empty.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !history()->isLoading(); }, 5000));
    QWidget *empty = history()->emptyNotice();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    QStringList texts;
    for (QLabel *label : empty->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_EQ(texts, (QStringList{"No previous exports", "Copy an SD card or drop .lmr or .zip "
                                                         "files above to start an export."}));
    // A date directory holding only files lists no export: still nothing to show.
    writeFile(AppPaths::dataRoot() + "/2024-01-01/stray.txt");
    reload();
    EXPECT_TRUE(empty->isVisible());
    // An empty directory inside a date is already an export, unlike a file in that place, so the
    // notice goes away.
    makeDir(exportDir("2024-01-01", "P01"));
    reload();
    EXPECT_FALSE(empty->isVisible());
}

// Every row has the same buttons; each one's accessible name says which export it acts on.
TEST_F(FileManagement, EveryRowButtonIsNamedWithItsExport) {
    makeDir(exportDir("2024-03-05", "Walk Export"));
    writeFile(exportDir("2024-03-05", "Walk Export") + "/a.lmr");
    const QString failed = exportDir("2024-03-05", "Night");
    writeFile(failed + "/.4");
    writeFile(failed + "/Error_log.txt", "Exception: No .lmr files found");
    const QString busy = exportDir("2024-03-05", "Busy");
    makeDir(busy);
    // Held until the test ends, so the row stays in progress through the language changes below.
    const MarkerLock extraction = MarkerLock::acquire(busy, ".1", MarkerLock::Mode::shared);
    reload();
    history()->setExpanded("2024-03-05", true);
    QCoreApplication::processEvents();

    // Collects the accessible names of the buttons that a row has, in a fixed order, and skips the
    // ones it lacks. A missing row is reported and gives an empty list, so the comparison fails
    // without a null pointer being followed.
    const auto names = [&](const QString &exportName) {
        QStringList found;
        FileStatusWidget *status = history()->statusOf("2024-03-05", exportName);
        EXPECT_TRUE(status) << exportName.toStdString();
        if (!status)
            return found;
        for (QPushButton *button :
             {status->progressButton(), status->completeButton(), status->retryButton(),
              status->viewLogsButton(), status->verifyButton(), status->removeButton()}) {
            if (!button)
                continue;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
            found << (iface ? iface->text(QAccessible::Name) : QString());
        }
        return found;
    };
    // The busy row has no Verify button because the marker .1 means the recordings are still
    // coming in, while the failed row keeps it.
    const std::vector<std::pair<QString, QStringList>> rows{
        {"Walk Export", {"Completed Walk Export", "Verify Walk Export", "Remove Walk Export"}},
        {"Night", {"Retry Night", "View Logs Night", "Verify Night", "Remove Night"}},
        {"Busy", {"Processing .lmr file... Busy", "Remove Busy"}},
    };
    for (const auto &[exportName, expected] : rows) {
        SCOPED_TRACE(exportName.toStdString());
        EXPECT_EQ(names(exportName), expected);
    }

    // In French the name follows the French words.
    QCoro::waitFor(S::load(AppLocale::fromLanguageCode(QStringLiteral("fr_CH"))));
    // The rows were built before the new catalogue was loaded, so they have to be told about it.
    // The French text puts a colon between the action and the export, so the name follows the
    // language's own pattern and is not just appended.
    announceLanguageChange();
    EXPECT_TRUE(names("Walk Export").contains(QStringLiteral("Supprimer : Walk Export")))
        << names("Walk Export").join(u'|').toStdString();
    // English is loaded and announced again, and the default locale put back, because both outlive
    // the test.
    QCoro::waitFor(S::load(AppLocale::fromLanguageCode(QStringLiteral("en_AU"))));
    announceLanguageChange();
    QLocale::setDefault(QLocale::c());
}

// The card panel's action area, by the state of the most recent copy job.
struct ActionCase {
    const char *what;
    // Not set when there is no copy job at all, which is different from a job in its initial
    // state.
    std::optional<JobState> job;
    qint64 recordings;
    // Here and in the next two fields an empty value means that the widget must be hidden.
    QString text;
    QString button;
    std::optional<int> progress;
};

// With no recordings on the card, the text depends on the job: a completed copy gives "Files
// copied", no job gives "No .lmr files found". With recordings left, a completed copy offers Copy
// again and a failed one Retry. A job that has not started already shows progress, at 0.
TEST_F(FileManagement, CardActionAreaFollowsTheMostRecentCopyJob) {
    const std::vector<ActionCase> cases{
        {"no job, recordings", std::nullopt, 1000, {}, "Copy", {}},
        {"no job, no recordings", std::nullopt, 0, "No .lmr files found", {}, {}},
        {"job, no recordings left", JobState::completed("/x"), 0, "Files copied", {}, {}},
        {"job not started", JobState::initial(), 1000, {}, {}, 0},
        {"job running", JobState::running(40), 1000, {}, {}, 40},
        {"job completed", JobState::completed("/x"), 1000, {}, "Copy", {}},
        {"job failed", JobState::failed("Something went wrong."), 1000, {}, "Retry", {}},
    };
    for (const ActionCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A list of its own for each case, so that the jobs of earlier cases cannot count as the
        // most recent one.
        JobsCubit list;
        const SdCardInfo card{"UUID-1", "31.9 GB", "CARD", "/media/card", c.recordings};
        if (c.job) {
            auto *job = new CardFileCopierJobCubit(card);
            list.append(job);
            job->emit(*c.job);
        }
        // Built after the job has its state, so the area must read the current state and not wait
        // for a change. It is declared after the list it refers to and is therefore destroyed
        // first.
        CardActionArea area(card, list, [](const SdCardInfo &) {});
        area.show();
        // Text left in a hidden widget does not count, so its content is compared only while it is
        // visible.
        EXPECT_EQ(area.text()->isVisible() ? area.text()->text() : QString(), c.text);
        EXPECT_EQ(area.button()->isVisible() ? area.button()->text() : QString(), c.button);
        EXPECT_EQ(area.progress()->isVisible() ? std::optional<int>(area.progress()->value())
                                               : std::nullopt,
                  c.progress);
    }
}

TEST_F(FileManagement, WhileOneCardCopiesEveryCardWithRecordingsShowsThatProgress) {
    const SdCardInfo first{"UUID-1", "31.9 GB", "FIRST", "/media/first", 300'000'000};
    const SdCardInfo second{"UUID-2", "15.9 GB", "SECOND", "/media/second", 2'000'000'000};
    // The list is set directly on the cubit, so no real card is needed.
    cards->emit(SdCardList{first, second});
    SdCardsConnectionWidget *panel = home()->cardsPanel();
    ASSERT_EQ(panel->actionAreas().size(), 2);
    // The job belongs to the first card, yet both areas must show its progress in place of their
    // buttons.
    auto *job = new CardFileCopierJobCubit(first);
    jobs->append(job);
    job->emit(JobState::running(25));
    QCoreApplication::processEvents();
    for (CardActionArea *area : panel->actionAreas()) {
        EXPECT_TRUE(area->progress()->isVisible());
        EXPECT_EQ(area->progress()->value(), 25);
        EXPECT_FALSE(area->button()->isVisible());
    }
    // No events are run before the next check, so the value has to reach the second card's area
    // within this call.
    job->emit(JobState::running(60));
    EXPECT_EQ(panel->actionAreas()[1]->progress()->value(), 60);

    // The rows show each card's recordings over its size.
    QStringList texts;
    for (QLabel *label : panel->findChildren<QLabel *>())
        texts.append(label->text());
    // The sizes are divided by 1,000,000,000: 300,000,000 bytes become 0.3, and 2,000,000,000
    // become 2 with no decimals.
    EXPECT_TRUE(texts.contains("0.3 / 31.9 GB")) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains("2 / 15.9 GB"));
}

TEST_F(FileManagement, ThePanelShowsASpinnerThenNoCards) {
    SdCardsConnectionWidget *panel = home()->cardsPanel();
    // No value means that the cards are not known yet and shows the spinner. An empty list is an
    // answer, that there are none, and shows the text.
    cards->emit(std::nullopt);
    EXPECT_TRUE(panel->spinner()->isVisible());
    cards->emit(SdCardList{});
    EXPECT_FALSE(panel->spinner()->isVisible());
    EXPECT_TRUE(panel->emptyText()->isVisible());
    EXPECT_EQ(panel->emptyText()->text(), "No sd cards connected");
}

// Gives one string for each row: the non-empty labels of its widget joined with a bar, such as
// "a.lmr|1.00 GB". Empty labels are left out so that they do not add bars.
QStringList uploadTexts(QListWidget *uploads) {
    QStringList texts;
    for (int i = 0; i < uploads->count(); ++i) {
        QStringList row;
        for (QLabel *label : uploads->itemWidget(uploads->item(i))->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                row.append(label->text());
        }
        texts.append(row.join(u'|'));
    }
    return texts;
}

TEST_F(FileManagement, TheProcessScreenListsWhatWasBroughtIn) {
    const QString staging = dir.path() + "/qorvinFiles/CARD/copy";
    writeFile(staging + "/b.lmr");
    writeFile(staging + "/a.lmr");
    // The unit shown is 1000 MiB: 1,048,576,000 bytes divided by 1,048,576 are 1000, and that is
    // written as 1.00 GB. The few bytes of b.lmr come out as 0.00.
    QFile(staging + "/a.lmr").resize(1'048'576'000);
    // Not a recording, so it must be missing from the list. The recordings were written with b.lmr
    // first and are expected in order of name.
    writeFile(staging + "/notes.txt");
    ExtractorProcessRoute fromCard;
    fromCard.dir = staging;
    fromCard.push(*router);
    EXPECT_EQ(uploadTexts(page<ExtractorProcessPage>()->uploads()),
              (QStringList{"a.lmr|1.00 GB", "b.lmr|0.00 GB"}));

    const QString archive = file("x.zip", 2'097'152'000);
    ExtractorProcessRoute fromDrop;
    fromDrop.archive = archive;
    // Takes the place of the screen opened from the card, and the list must then hold the archive
    // alone.
    fromDrop.replace(*router);
    EXPECT_EQ(uploadTexts(page<ExtractorProcessPage>()->uploads()), (QStringList{"x.zip|2.00 GB"}));
}

// Sizes are numbers in the interface language: French writes a decimal comma.
TEST_F(FileManagement, SizesAreWrittenInTheInterfaceLanguage) {
    // 1,572,864,000 bytes are 1500 MiB and are shown as 1.50, or 1,50 in French.
    const QString archive = file("x.zip", 1'572'864'000);
    const std::vector<std::pair<QString, QString>> cases{
        {"fr_CH", "x.zip|1,50 GB"},
        {"de_CH", "x.zip|1.50 GB"},
        {"en_AU", "x.zip|1.50 GB"},
    };
    for (const auto &[language, shown] : cases) {
        SCOPED_TRACE(language.toStdString());
        QCoro::waitFor(S::load(AppLocale::fromLanguageCode(language)));
        ExtractorProcessRoute route;
        route.archive = archive;
        route.push(*router);
        EXPECT_EQ(uploadTexts(page<ExtractorProcessPage>()->uploads()), QStringList{shown});
        // Back to the history, so that the next language opens a new extraction screen and does
        // not find the old one.
        ExtractorHistoryRoute().go(*router);
    }
    // The last case has already left the catalogue in en_AU, so only the default locale is put
    // back.
    QLocale::setDefault(QLocale::c());
}

// The downloads-folder picker writes its dates in the interface language, as the file choosers
// do, not in the system's.
TEST_F(FileManagement, TheDownloadsFolderPickerWritesDatesInTheInterfaceLanguage) {
    QCoro::waitFor(S::load(AppLocale::fromLanguageCode(QStringLiteral("fr_CH"))));
    const QString folder = dir.path() + "/picked/Exports";
    makeDir(folder);
    // The first load is over before the picker opens, so the two do not run at the same time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !history()->isLoading(); }, 5000));
    QTest::mouseClick(history()->downloadsFolderButton(), Qt::LeftButton);
    QFileDialog *picker = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *found = qobject_cast<QFileDialog *>(widget); found && found->isVisible())
                    picker = found;
            return picker != nullptr;
        },
        5000));
    picker->setDirectory(dir.path() + "/picked");
    // Qt's own file dialog gives its detail view this object name, so the test depends on that
    // dialog and not on one drawn by the desktop.
    auto *view = picker->findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_TRUE(view);
    // The dialog's model reads directories in the background, so the row for Exports may appear
    // only after several turns of the event loop.
    QModelIndex row;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QModelIndex parent = view->rootIndex();
            for (int i = 0; i < view->model()->rowCount(parent); ++i)
                if (view->model()->index(i, 0, parent).data().toString() == "Exports")
                    row = view->model()->index(i, 0, parent);
            return row.isValid();
        },
        5000));
    // Column 3 of Qt's file system model is the modification date. The expected text is made from
    // the same folder with a French (Switzerland) locale, in the short format.
    EXPECT_EQ(row.siblingAtColumn(3).data().toString(),
              QLocale(QStringLiteral("fr_CH"))
                  .toString(QFileInfo(folder).lastModified(), QLocale::ShortFormat));
    // Closes the picker without choosing a folder, before the language is put back.
    picker->reject();
    QCoro::waitFor(S::load(AppLocale::fromLanguageCode(QStringLiteral("en_AU"))));
    QLocale::setDefault(QLocale::c());
}

TEST_F(FileManagement, AnExportNameMustNameOneDirectoryBeforeAnythingIsWritten) {
    ExtractorProcessRoute route;
    route.files = QStringList{file("a.lmr")};
    route.push(*router);
    ExtractorProcessPage *process = page<ExtractorProcessPage>();
    // Blank names of any kind get the request for a name. The others would leave the date's
    // directory or name more than one level, and they get the rule itself as the message.
    const std::vector<std::pair<QString, QString>> refused{
        {"", "Please provide a name"},
        {"   ", "Please provide a name"},
        {" \t ", "Please provide a name"},
        {"..", "The name must not be \".\" or \"..\" and must not contain \"/\", \"\\\" or NUL."},
        {".", "The name must not be \".\" or \"..\" and must not contain \"/\", \"\\\" or NUL."},
        {"a/b", "The name must not be \".\" or \"..\" and must not contain \"/\", \"\\\" or NUL."},
        {"a\\b", "The name must not be \".\" or \"..\" and must not contain \"/\", \"\\\" or NUL."},
    };
    for (const auto &[name, message] : refused) {
        SCOPED_TRACE(name.toStdString());
        context->messages.clear();
        process->nameField()->setText(name);
        // Awaited directly instead of clicking the button, so the message is there when the call
        // returns.
        QCoro::waitFor(process->processFiles());
        EXPECT_EQ(context->messages, QStringList{message});
    }
    // Checked after all the refusals together: not one of them started a job or left an entry in
    // the data root.
    EXPECT_TRUE(jobs->state().isEmpty());
    EXPECT_TRUE(test::entriesOf(AppPaths::dataRoot()).isEmpty());
}

// A name already used today is asked about before anything runs. Choosing another name leaves
// the earlier export alone; adding puts the files into it. A dropped file that differs from one
// already there is refused for that import alone: the screen says so in the interface language,
// and the earlier, completed export keeps its state.
TEST_F(FileManagement, ANameUsedTodayIsAskedAboutBeforeTheFilesGoIn) {
    const QString tools = dir.path() + "/tools";
    makeDir(tools);
    QCoro::waitFor(context->settings().setAnalysisBinaryPath(
        test::writeScript(tools, "analyse", "echo report > \"$1/report.txt\"\n")));
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QString earlier = exportDir(today, "P 01");
    // Five bytes. The files dropped later are made with ten, so the second a.lmr cannot be equal
    // to this one.
    writeFile(earlier + "/a.lmr", "first");
    // Waits until no job in the list is running. An empty list also counts as ended, so callers
    // first wait for a sign that the work has begun.
    const auto allJobsEnded = [&] {
        return QTest::qWaitFor(
            [&] {
                for (JobCubit *job : jobs->state())
                    if (job->state().isRunning())
                        return false;
                return true;
            },
            10000);
    };
    // Opens a new extraction screen for one file, gives it the name that is already taken and
    // presses Process. The returned pointer is good only while that screen is open.
    const auto pressProcess = [&](const QString &dropped) {
        ExtractorProcessRoute route;
        route.files = QStringList{dropped};
        route.push(*router);
        ExtractorProcessPage *process = page<ExtractorProcessPage>();
        process->nameField()->setText("P 01");
        QTest::mouseClick(process->processButton(), Qt::LeftButton);
        return process;
    };

    ExtractorProcessPage *process = pressProcess(file("b.lmr"));
    ConfirmationDialog *asked = shownConfirmation();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->findChild<QLabel *>("NameTaken")->text(),
              S().extractorProcessNameTaken("P 01"));
    QTest::mouseClick(asked->cancelButton(), Qt::LeftButton);
    // The page is busy while the question is open, and the button is free again once the cancelled
    // attempt has been wound up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !process->processButton()->isBusy(); }, 5000));
    EXPECT_TRUE(jobs->state().isEmpty());
    // The name is selected, so that typing replaces it at once.
    EXPECT_EQ(process->nameField()->selectedText(), "P 01");
    EXPECT_EQ(test::entriesOf(earlier), QStringList{"a.lmr"});

    // The same screen is used again after the cancel. This time the answer adds b.lmr to the
    // export.
    QTest::mouseClick(process->processButton(), Qt::LeftButton);
    answerConfirmation(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return home() != nullptr; }, 10000));
    // The analysis follows the import; its report marks its start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(earlier + "/report.txt"); }, 10000));
    ASSERT_TRUE(allJobsEnded());
    EXPECT_TRUE(QFile::exists(earlier + "/b.lmr"));
    EXPECT_EQ(test::readFile(earlier + "/a.lmr"), "first");
    // Kept for the refused import below, which must leave exactly these entries. The error marker
    // must not be among them.
    const QStringList merged = test::entriesOf(earlier);
    EXPECT_FALSE(merged.contains(".4")) << merged.join(' ').toStdString();

    context->messages.clear();
    // The same name with different content. The confirmation is still asked first, and the refusal
    // comes only after it was accepted.
    process = pressProcess(file("a.lmr"));
    answerConfirmation(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !context->messages.isEmpty(); }, 10000));
    EXPECT_EQ(context->messages, QStringList{S().extractorProcessRefused("P 01", "a.lmr")});
    EXPECT_EQ(context->errors, QList<bool>{true});
    EXPECT_EQ(page<ExtractorProcessPage>(), process) << "the screen stays to choose a name";
    ASSERT_TRUE(allJobsEnded());
    // No error marker, log or partial file was added, so the earlier export still counts as
    // complete.
    EXPECT_EQ(test::entriesOf(earlier), merged);
    EXPECT_EQ(test::readFile(earlier + "/a.lmr"), "first");
}

// The whole road through the widgets: a dropped ZIP is named, extracted, analysed, shown as
// completed and downloaded.
TEST_F(FileManagement, FromADroppedZipToADownload) {
    const QString tools = dir.path() + "/tools";
    makeDir(tools);
    QCoro::waitFor(context->settings().setAnalysisBinaryPath(
        test::writeScript(tools, "analyse", "echo report > \"$1/report.txt\"\n")));
    const QString downloads = dir.path() + "/downloads";
    makeDir(downloads);
    // The downloads folder is set in advance, so the download at the end can run without asking
    // for one.
    QCoro::waitFor(context->settings().setDownloadsDirectoryPath(downloads));
    const QString zip = dir.path() + "/drop/visit.zip";
    makeDir(dir.path() + "/drop");
    test::writeZip(zip, {{"REC_1.lmr", "one"}, {"REC_2.lmr", "two"}});

    home()->dropArea()->handleDrop({{zip, "visit.zip"}});
    ExtractorProcessPage *process = page<ExtractorProcessPage>();
    ASSERT_TRUE(process);
    QTest::keyClicks(process->nameField(), "P 01");
    QTest::mouseClick(process->processButton(), Qt::LeftButton);
    // home() is null while the extraction screen is up, so this waits for the return to the
    // history once the job has been handed over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return home() != nullptr; }, 10000));

    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    history()->setExpanded(today, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return analysedAndShownComplete(today, "P 01"); }, 10000));
    // The scans may have rebuilt the list, so the date is expanded again before its button is
    // clicked.
    history()->setExpanded(today, true);
    QTest::mouseClick(history()->statusOf(today, "P 01")->completeButton(), Qt::LeftButton);
    FileDownloaderPage *download = page<FileDownloaderPage>();
    ASSERT_TRUE(download);
    EXPECT_EQ(download->status(), ProcessingState::allDone);
    context->messages.clear();
    QTest::mouseClick(download->downloadButton(), Qt::LeftButton);
    // The message comes with the click, before the download has finished, so it says nothing about
    // the files. Those are checked after the job has completed.
    EXPECT_EQ(context->messages,
              QStringList{"The output can be found in the set downloads folder."});
    // Its end, not its first file: on a busy machine the report can be there before the rest.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (JobCubit *job : jobs->state())
                if (qobject_cast<DownloaderCubit *>(job) && job->state().isCompleted())
                    return true;
            return false;
        },
        10000));
    // The download goes into a folder named output_ followed by the export's name, with the
    // recordings beside the report.
    EXPECT_TRUE(QFile::exists(downloads + "/output_P 01/report.txt"));
    EXPECT_TRUE(QFile::exists(downloads + "/output_P 01/REC_1.lmr"));
}

TEST_F(FileManagement, ACardCopyNeverProcessedIsListedWithAWayToProcessIt) {
    const QString staging = AppPaths::stagingRoot() + "/CARD-A/copy-1";
    writeFile(staging + "/REC_1.lmr", "one");
    StagingCopiesWidget *copies = home()->stagingCopies();
    // As in reload(), the spy is set up before the scan, so that its signal is not missed.
    QSignalSpy shown(copies, &StagingCopiesWidget::reloaded);
    copies->reload();
    ASSERT_TRUE(shown.wait(5000));
    ASSERT_EQ(copies->processButtons().size(), 1);
    EXPECT_TRUE(copies->isVisible());
    QTest::mouseClick(copies->processButtons().first(), Qt::LeftButton);
    ASSERT_TRUE(page<ExtractorProcessPage>());
    // The extraction screen gets the directory of the copy itself, not the card's directory above
    // it.
    EXPECT_EQ(page<ExtractorProcessPage>()->extractionJob()->sourceDirectory(), staging);
}

TEST_F(FileManagement, AnExportsNameOpensItsOverviewWhateverItsStatus) {
    writeFile(exportDir("2024-03-05", "P01") + "/a.lmr", test::lmrFile({"LMR1", 3, 0, 42, 0}));
    // The error marker gives the export a state other than complete, in which the overview must
    // still open.
    writeFile(exportDir("2024-03-05", "P01") + "/.4");
    reload();
    history()->setExpanded("2024-03-05", true);
    QCoreApplication::processEvents();
    QPushButton *name = nullptr;
    // The link is found by its object name and then by its accessible name, since other rows have
    // links with the same object name.
    for (QPushButton *button : history()->findChildren<QPushButton *>("ExportNameLink"))
        if (button->accessibleName() == "P01")
            name = button;
    ASSERT_TRUE(name);
    QTest::mouseClick(name, Qt::LeftButton);
    FileDownloaderPage *overviewPage = page<FileDownloaderPage>();
    ASSERT_TRUE(overviewPage);
    EXPECT_EQ(overviewPage->status(), ProcessingState::error);
    // Only a finished export offers the download.
    EXPECT_FALSE(overviewPage->downloadButton()->isVisible());
    ExportOverviewWidget *overview = overviewPage->overview();
    ASSERT_TRUE(overview);
    // The overview reads the export in the background, so its chart is counted only after loading
    // has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return overview->isLoaded(); }, 5000));
    EXPECT_EQ(overview->chart()->markCount(), 1);
}

// Back from the extraction screen without processing: its job goes with it instead of waiting
// in the job list's ownership for the rest of the run.
TEST_F(FileManagement, LeavingTheExtractionScreenUnprocessedFreesItsJob) {
    home()->dropArea()->handleDrop({{file("a.lmr"), "a.lmr"}});
    ASSERT_TRUE(page<ExtractorProcessPage>());
    // A QPointer turns null when its object is destroyed, so the job can be watched without
    // keeping it alive.
    QPointer<ExtractorCubit> job = page<ExtractorProcessPage>()->extractionJob();
    ASSERT_TRUE(job);
    router->go(QStringLiteral("/auth/extractorHistory"));
    // The job may be destroyed on a later turn of the event loop, after the route has changed, so
    // this waits and does not check at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return job.isNull(); }, 5000));
    // The job must be gone from the list's child objects and not merely absent from the state it
    // shows.
    EXPECT_TRUE(jobs->findChildren<ExtractorCubit *>().isEmpty());
    EXPECT_TRUE(jobs->state().isEmpty());
    EXPECT_TRUE(QFile::exists(dir.path() + "/drop/a.lmr")) << "the dropped file is left alone";
}

TEST_F(FileManagement, AStatusThatNamesNoValueShowsTheErrorPageInsteadOfADownload) {
    FileDownloaderRoute route;
    route.path = "/tmp/x";
    route.date = "2024-03-05";
    route.name = "x";
    // Not the name of any status. The route must not fall back to a default one, so no download
    // page may be found after it.
    route.status = "finished";
    route.replace(*router);
    EXPECT_FALSE(page<FileDownloaderPage>());
}

} // namespace
} // namespace qorvin
