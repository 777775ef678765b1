// Renders every page of the application frame offscreen, in each interface language, into
// PNG files: qorvin_screenshots OUTDIR [ENV_FILE]. Run through scripts/screenshots.
#include "l10n/s.h"
#include "app_delegate.h"
#include "auth/auth_bloc.h"
#include "auth/views/web_sign_in_browser.h"
#include "components/app_scaffold.h"
#include "components/async_button.h"
#include "components/card_component.h"
#include "components/confirmation_dialog.h"
#include "components/file_status_trailing.h"
#include "components/info_icon.h"
#include "components/list_text.h"
#include "components/load_failure_panel.h"
#include "components/navigation_button.h"
#include "components/row_widget.h"
#include "components/tooltip_popup.h"
#include "core/app_paths.h"
#include "core/message_channels.h"
#include "core/navigator_key.h"
#include "core/preference_store.h"
#include "core/service_registry.h"
#include "device/device_cubit.h"
#include "device/firmware/firmware_cubit.h"
#include "filemanagement/pages/downloader_history_widget.h"
#include "filemanagement/pages/export_overview_widget.h"
#include "filemanagement/pages/export_timeline_chart.h"
#include "filemanagement/pages/file_manager_page.h"
#include "filemanagement/sd_cards_cubit.h"
#include "jobs/card_file_copier_job_cubit.h"
#include "jobs/jobs_cubit.h"
#include "main.h"
#include "main_ui_window.h"
#include "material_icons.h"
#include "provenance/export_manifest.h"
#include "qorvin.h"
#include "router.h"
#include "settings/views/analysis_settings_widget.h"
#include "settings/views/dropdowns.h"
#include "settings/views/web_page_viewer.h"
#include "side_navigation.h"
#include "store/verification_record.h"
#include "theme.h"
#include "update_controller.h"
#include <QAbstractAxis>
#include <QChart>

#include <QApplication>
#include <QCoroTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace qorvin;

// Suspends the calling coroutine while the event loop keeps running, so queued events, layouts and
// repaints happen before the next step. Almost each picture depends on such a wait. The timer
// lives in the coroutine's own frame, so it lasts until the wait is over.
QCoro::Task<> pause(int milliseconds) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(milliseconds);
    co_await timer;
}

// grab() renders the widget with its child widgets only; dialogs, being windows of their own, have
// to be painted on separately. A file that cannot be written is reported on stderr and the run
// goes on, so it does not alter the exit code.
void save(QWidget &widget, const QString &path) {
    if (!widget.grab().save(path))
        QTextStream(stderr) << "cannot write " << path << Qt::endl;
    else
        QTextStream(stdout) << path << Qt::endl;
}

// Polls the page's web viewers until none is still loading. A failed viewer counts as finished,
// and the loop gives up after 100 rounds of 100 ms, about 10 seconds, so a stuck document cannot
// stop the run. A page without viewers leaves in the first round and costs only the final half
// second.
QCoro::Task<> waitForDocuments(QWidget *page) {
    for (int i = 0; i < 100; ++i) {
        const auto viewers = page->findChildren<WebPageViewer *>();
        const bool loading =
            std::any_of(viewers.begin(), viewers.end(),
                        [](const WebPageViewer *v) { return v->isLoading() && !v->hasFailed(); });
        if (!loading)
            break;
        co_await pause(100);
    }
    // Give the web view a moment to paint what it loaded.
    co_await pause(500);
}

// The shared components on one sheet, with a busy button and an open error pop-up.
QWidget *componentsSheet(TooltipController *controller) {
    // The sheet has no parent, so the caller must delete it, and must keep `controller` alive as
    // long as the sheet, whose pop-up uses it.
    auto *sheet = new QWidget;
    // The object name lets style rules written for AppScaffold match this plain widget, and the
    // attribute makes it paint the background they set.
    sheet->setObjectName(QStringLiteral("AppScaffold"));
    sheet->setAttribute(Qt::WA_StyledBackground);
    sheet->resize(900, 700);
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto *buttons = new QHBoxLayout();
    // Finishes at once; the buttons that use it are only looked at, never pressed.
    const AsyncButton::Action idle = []() -> QCoro::Task<> { co_return; };
    buttons->addWidget(new AsyncButton({S().historyDeleteConfirmYes(), QStringLiteral("delete"),
                                        AsyncButtonStyle::primary, true, idle}));
    buttons->addWidget(new AsyncButton({S().historyDeleteCancel(), QStringLiteral("close"),
                                        AsyncButtonStyle::normal, true, idle}));
    buttons->addWidget(new AsyncButton({S().browse(), {}, AsyncButtonStyle::small, true, idle}));
    // Its action lasts 60 seconds, far longer than the half second or so until the sheet is saved,
    // so the button is still busy in the picture.
    auto *busy =
        new AsyncButton({S().deviceRefresh(), QStringLiteral("refresh"), AsyncButtonStyle::primary,
                         true, []() -> QCoro::Task<> { co_await pause(60000); }});
    buttons->addWidget(busy);
    // Unlike its neighbours this button gets an empty action, to show how one without anything to
    // run looks.
    buttons->addWidget(new AsyncButton({S().sdCardCopy(), {}, AsyncButtonStyle::normal, true, {}}));
    buttons->addStretch(1);
    column->addLayout(buttons);

    auto *cardContent = new QWidget;
    auto *cardColumn = new QVBoxLayout(cardContent);
    cardColumn->addWidget(
        new ListText(QStringLiteral("Export 2026-12-01"), ProcessingState::error));
    cardColumn->addWidget(
        new ListText(QStringLiteral("Export 2026-12-02"), ProcessingState::allDone));
    auto *icon = new QLabel;
    icon->setPixmap(material_icons::tinted(QPixmap(QStringLiteral(":/assets/icons/file24.png")),
                                           theme::primary));
    auto *trailing = new QLabel(S().extractorProcessFile(QStringLiteral("1.25")));
    cardColumn->addWidget(
        new RowWidget(icon, new QLabel(QStringLiteral("recording_01.lmr")), trailing));
    auto *progress = new QProgressBar;
    progress->setValue(40);
    cardColumn->addWidget(progress);
    auto *anchorRow = new QHBoxLayout();
    anchorRow->addStretch(1);
    anchorRow->addWidget(new TooltipPopup(
        S().historyFileErrorLog(), QStringLiteral("rsync: write failed (No space left on device)"),
        controller));
    anchorRow->addStretch(1);
    // Keeps 120 pixels free above the pop-up's anchor, so the two do not crowd the progress bar.
    cardColumn->addSpacing(120);
    cardColumn->addLayout(anchorRow);
    column->addWidget(new CardComponent(cardContent));
    column->addStretch(1);
    sheet->show();
    // Pressed from the event loop, once the caller has the sheet back and waits. With `busy` as
    // the context, the press is dropped if the button is gone by then.
    QTimer::singleShot(0, busy, [busy] { busy->press(); });
    return sheet;
}

// Creates missing parent folders first, so callers can name a whole path at once. An existing file
// is emptied and rewritten; without content the result is an empty file, which is all the status
// markers need. A file that cannot be opened is skipped silently.
void writeFile(const QString &path, const QByteArray &content = {}) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

// A finished export as a card import leaves it: two nights of recordings (the first with a
// pause of the recorder), its manifest, the analysis tool's reports and a passed verification.
// The recordings are sparse files: only their headers are written.
void fillOverviewExport(const QString &exportDir) {
    QDir().mkpath(exportDir);
    ExportManifest manifest;
    manifest.appVersion = QStringLiteral(QORVIN_VERSION);
    manifest.source.kind = ManifestSource::Kind::card;
    manifest.source.volumeName = QStringLiteral("QORVIN_SD");
    manifest.source.volumeUuid = QStringLiteral("0E23-1A2B");
    ExportVerification verified;
    verified.outcome = ExportVerification::Outcome::checked;
    QJsonArray reported;
    // One recording begins every 40 minutes, in milliseconds like the start times themselves.
    const qint64 spacing = 40 * 60 * 1000;
    // 22:00 local time on the given day of December 2026, as milliseconds since the epoch.
    const auto night = [](int day) {
        return QDateTime(QDate(2026, 12, day), QTime(22, 0)).toMSecsSinceEpoch();
    };
    QList<qint64> starts;
    // Nine hours hold 14 slots, at 0, 40, up to 520 minutes. Those at 280, 320 and 360 fall out,
    // the last because the comparison is strict, so 11 remain and the recorder seems to pause
    // between the starts at 02:00 and 04:40.
    for (qint64 start = night(12); start < night(12) + 9 * 3600 * 1000; start += spacing)
        if (start < night(12) + 4 * 3600 * 1000 + 10 * 60 * 1000 ||
            start > night(12) + 6 * 3600 * 1000)
            starts.append(start);
    // The second night keeps all 14 slots, which makes 25 recordings, REC_0001 to REC_0025.
    for (qint64 start = night(13); start < night(13) + 9 * 3600 * 1000; start += spacing)
        starts.append(start);
    // Each recording goes into the folder, the manifest, the verification and the report under the
    // same name, so the four agree when the overview puts them together.
    for (int i = 0; i < starts.size(); ++i) {
        const QString name = QStringLiteral("REC_%1.lmr").arg(i + 1, 4, 10, QLatin1Char('0'));
        // The header is 32 bytes: the four letters, then five numbers of 4, 8, 8, 4 and 4 bytes,
        // lowest byte first. The value 0x010402 in 4 bytes, for example, is written as 02 04 01
        // 00.
        QByteArray header("LMR1");
        for (const auto &[value, width] : {std::pair<quint64, int>{3, 4},
                                           {starts[i], 8},
                                           {0x0EDCBA9876543210, 8},
                                           {0x010402, 4},
                                           {0, 4}})
            for (int b = 0; b < width; ++b)
                header.append(static_cast<char>((value >> (8 * b)) & 0xFF));
        QFile file(exportDir + u'/' + name);
        // A file that cannot be created is left out of all the lists too, so none of them names a
        // recording that is not there.
        if (!file.open(QIODevice::WriteOnly))
            continue;
        file.write(header);
        // Varies the sizes from 38 to 50 million bytes in a way that repeats on each run: i = 0
        // gives 38 million, i = 1 gives 40 million (7919 % 13 is 2), i = 2 gives 42 million.
        const qint64 size = 38'000'000 + (i * 7919 % 13) * 1'000'000;
        // Must follow the write: it extends the file from the 32 header bytes to the full size
        // without any data being written.
        file.resize(size);
        manifest.recordings.append({name, size, QString(64, u'0'), std::nullopt, std::nullopt});
        verified.recordings.append({name, RecordingCheck::ok});
        reported.append(QJsonObject{{QStringLiteral("fileName"), name}});
    }
    // After the last recording, which begins at 06:40 that morning, and 18 minutes before the
    // verification below.
    manifest.importedAt = QDateTime(QDate(2026, 12, 14), QTime(9, 12)).toUTC();
    writeManifest(exportDir, manifest);
    // Tied to the manifest just written, as a Verify run would have been.
    readManifest(exportDir, &verified.manifestKey);
    // Comes after readManifest() has filled in `manifestKey`; the record could not refer to this
    // manifest without it.
    writeVerificationRecord(exportDir,
                            {QDateTime(QDate(2026, 12, 14), QTime(9, 30)).toUTC(), verified});
    writeFile(exportDir + QStringLiteral("/report.json"),
              QJsonDocument(QJsonObject{{QStringLiteral("recordings"), reported},
                                        {QStringLiteral("refused"), QJsonArray()}})
                  .toJson());
    writeFile(exportDir + QStringLiteral("/report.csv"), QByteArray(5200, 'x'));
    // A recording someone replaced with a link: listed, never opened.
    QFile::link(QStringLiteral("/etc/hostname"), exportDir + QStringLiteral("/REC_9999.lmr"));
}

// A store with an export in every status, one of them interrupted, and a card copy that was
// never processed.
void fillStore() {
    // The dates and names used here are repeated by openProcessScreen(), openDownloadScreen() and
    // the setExpanded() calls in run(); change them together, or those steps open something that
    // does not exist.
    const QString data = AppPaths::dataRoot();
    const QString day = data + QStringLiteral("/2026-12-14/");
    fillOverviewExport(day + QStringLiteral("Patient 01"));
    // The status of an export is a marker file, .1 to .4, in its folder; the marker has no
    // content.
    writeFile(day + QStringLiteral("Patient 02/.1"));
    writeFile(day + QStringLiteral("Patient 03/.2"));
    writeFile(day + QStringLiteral("Patient 04/.3"));
    writeFile(day + QStringLiteral("Patient 05/.4"));
    // Patients 05, 06 and 07 share the marker .4 and differ only in their log: an ordinary error,
    // none at all, and one that begins with "Interrupted:".
    writeFile(day + QStringLiteral("Patient 05/Error_log.txt"), "Exception: No .lmr files found");
    writeFile(day + QStringLiteral("Patient 06/.4"));
    writeFile(day + QStringLiteral("Patient 07 interrupted/.4"));
    writeFile(day + QStringLiteral("Patient 07 interrupted/Error_log.txt"),
              "Interrupted: the application was closed while the analysis was running.");
    // A recording in a folder without a marker, under a second date, so the page has more than one
    // day to list.
    writeFile(data + QStringLiteral("/2026-12-13/Night study/REC_0001.lmr"));
    // The card copy lies under the volume's id, the same 0E23-1A2B as the card that run()
    // announces and as the path in openProcessScreen().
    writeFile(AppPaths::stagingRoot() +
                  QStringLiteral("/0E23-1A2B/4a016000-a89d-11ee-8000-000000000000/REC_0001.lmr"),
              QByteArray(4096, 'x'));
}

// Hides the open log pop-ups so they do not stay over later pictures. Rows without a log have no
// controller and are passed over.
void closeLogs(QWidget *page) {
    for (FileStatusWidget *status : page->findChildren<FileStatusWidget *>()) {
        if (TooltipController *controller = status->logController())
            controller->hide();
    }
}

// Kept out of the coroutine: GCC 12 mishandles temporaries built inside a coroutine body.
void clearStore() {
    // Both folders go entirely, not just what fillStore() wrote, so a run belongs on a data root
    // and a staging root that hold nothing else.
    QDir(AppPaths::dataRoot()).removeRecursively();
    QDir(AppPaths::stagingRoot()).removeRecursively();
}

// Pushes the page for the card copy that fillStore() left in the staging folder; the path has to
// be the same to the letter.
void openProcessScreen(Router &router) {
    ExtractorProcessRoute process;
    process.dir =
        AppPaths::stagingRoot() + QStringLiteral("/0E23-1A2B/4a016000-a89d-11ee-8000-000000000000");
    process.push(router);
}

// Takes the place of the current page instead of going on top of it. Path, date, name and status
// are passed separately and nothing here compares them, so they must all describe the one export
// that fillOverviewExport() filled.
void openDownloadScreen(Router &router) {
    FileDownloaderRoute download;
    download.path = AppPaths::dataRoot() + QStringLiteral("/2026-12-14/Patient 01");
    download.date = QStringLiteral("2026-12-14");
    download.name = QStringLiteral("Patient 01");
    download.status = QStringLiteral("allDone");
    download.replace(router);
}

// `name` ends up in the file name and `location` is what the router is sent to: "home" in en_AU is
// saved as en_AU-home.png.
struct Shot {
    QString name;
    QString location;
};

// What the run works on; plain globals, so no coroutine takes them as parameters.
QString gOutDir;
// Empty when no ENV_FILE was given. main() sets these globals before the event loop starts the
// run.
QString gEnvPath;
// An address on 127.0.0.1 where nothing listens.
QString gDeadSite;

// Kept out of the coroutine: GCC 12 releases a temporary QDir built inside a coroutine body
// twice, over-releasing the path it was made from.
QString outPrefix(const QString &language) {
    // Creates the folder if needed, so the first picture already has a place to go. For "de_CH"
    // the result is OUTDIR/de_CH-, to which callers add the picture's name.
    QDir().mkpath(gOutDir);
    return QDir(gOutDir).filePath(language + u'-');
}

// Walks through the whole application once per language and returns 0, or 1 when the start-up
// fails. The steps build on each other: each section sets up a state, saves it and mostly takes it
// back, because the next one uses the same window, services and store. A new picture should
// likewise leave behind what it found.
QCoro::Task<int> run() {
    // Without animations a page stands in its final place after a short pause, not halfway through
    // a transition.
    Router::setAnimationsEnabled(false);
    shell::MainUiWindow window;
    const StartupOutcome outcome = co_await qorvin::main(window, gEnvPath);
    if (!outcome.succeeded) {
        QTextStream(stderr) << outcome.error << Qt::endl;
        co_return 1;
    }
    auto *root = qobject_cast<Qorvin *>(window.centralWidget());
    // The stored settings must be in before the run sets its own, or loading them could still
    // change what the pictures show.
    co_await root->settings().waitUntilLoaded();
    co_await root->settings().setLocalAnalysisEnabled(true);

    // The tray menu, as the shell builds it.
    MessageChannels channels;
    // Update results go to a callback that drops them, and the run does not schedule the
    // background check that the application does.
    shell::UpdateController updates(QUrl(), QStringLiteral(QORVIN_VERSION),
                                    [](const shell::UpdateCheckResult &) {});
    // The two empty callbacks keep the menu from acting on anything; only its looks matter here.
    // The delegate refers to the window, channels and updates, so it is declared after them and
    // destroyed first.
    shell::AppDelegate delegate(window, channels, updates, {[](int) {}, [](const QString &) {}});

    // Pages that need nothing prepared beyond the language. The last location has no page of its
    // own and shows what a wrong address leads to.
    const QList<Shot> shots{
        {QStringLiteral("sign-in"), QStringLiteral("/auth")},
        {QStringLiteral("home"), QStringLiteral("/auth/home")},
        {QStringLiteral("settings"), QStringLiteral("/auth/settings")},
        {QStringLiteral("help"), QStringLiteral("/auth/help")},
        {QStringLiteral("settings-privacy"), QStringLiteral("/auth/settings/privacyPolicy")},
        {QStringLiteral("settings-terms"), QStringLiteral("/auth/settings/termsAndConditions")},
        {QStringLiteral("public-privacy"), QStringLiteral("/privacy")},
        {QStringLiteral("public-terms"), QStringLiteral("/terms-conditions")},
        {QStringLiteral("device"), QStringLiteral("/auth/device")},
        {QStringLiteral("file-management"), QStringLiteral("/auth/extractorHistory")},
        {QStringLiteral("not-found"), QStringLiteral("/auth/nowhere")},
    };
    for (const QString &language :
         {QStringLiteral("en_AU"), QStringLiteral("de_CH"), QStringLiteral("fr_CH")}) {
        // The language has to change first: the texts fetched through S() below, also those
        // compared with button labels, follow it.
        co_await root->settings().setLocale(QLocale(language));
        co_await pause(50);
        const QString prefix = outPrefix(language);
        // The shell connects this to the root's localeApplied signal; here nothing does, so the
        // menu is told by hand.
        delegate.retranslate();
        // popup() returns at once, where exec() would hold the coroutine until the menu closes.
        delegate.statusMenu()->popup(QPoint(0, 0));
        co_await pause(100);
        save(*delegate.statusMenu(), prefix + QStringLiteral("tray-menu.png"));
        delegate.statusMenu()->hide();
        for (const Shot &shot : shots) {
            root->router().go(shot.location);
            co_await pause(200);
            // The pause before this lets the page create its viewers; looked for too early, there
            // would be none to wait for.
            co_await waitForDocuments(root->router().currentPage());
            save(window, prefix + shot.name + QStringLiteral(".png"));
        }
        // The sign-in page while a sign-in runs.
        root->router().go(QStringLiteral("/auth"));
        AuthBloc &auth = ServiceRegistry::instance().get<AuthBloc>();
        // Puts the bloc into its busy state by event alone; LoggedOut below takes it back before
        // the next pages.
        auth.add(RequestSent{});
        co_await pause(200);
        save(window, prefix + QStringLiteral("sign-in-busy.png"));
        auth.add(LoggedOut{});

        // Settings with a chosen analysis tool, and with a long path cut in the middle.
        root->router().go(QStringLiteral("/auth/settings"));
        co_await root->settings().setAnalysisBinaryPath(
            QStringLiteral("/Users/researcher/Library/Application Support/Qorvin/tools/"
                           "analysis/very/long/folder/names/lmr_file_extractor_v020.bin"));
        co_await pause(200);
        save(window, prefix + QStringLiteral("settings-binary.png"));
        co_await root->settings().setLocalAnalysisEnabled(false);
        co_await pause(200);
        save(window, prefix + QStringLiteral("settings-local-off.png"));
        // On again, since the pictures of each language begin with local analysis enabled.
        co_await root->settings().setLocalAnalysisEnabled(true);

        // Focus rings: on the navigation's gradient and on the page. Other windows of the run
        // (dialogs, sheets) took the activation; focus shows only in the active window.
        window.activateWindow();
        co_await pause(100);
        root->router().go(QStringLiteral("/auth/home"));
        co_await pause(100);
        // Focus is given as if by the Tab key, the way a keyboard user would see it. If the widget
        // is not found, the picture is still saved, just without the ring.
        if (auto *navigation = root->findChild<SideNavigation *>())
            navigation->settingsButton()->setFocus(Qt::TabFocusReason);
        co_await pause(100);
        save(window, prefix + QStringLiteral("focus-navigation.png"));
        root->router().go(QStringLiteral("/auth/settings"));
        co_await pause(100);
        if (auto *language = root->findChild<LanguageDropdown *>())
            language->setFocus(Qt::TabFocusReason);
        co_await pause(100);
        save(window, prefix + QStringLiteral("focus-language.png"));
        if (auto *info = root->findChild<InfoIcon *>())
            info->setFocus(Qt::TabFocusReason);
        co_await pause(300);
        save(window, prefix + QStringLiteral("focus-info.png"));

        // The file chooser, over the settings page.
        if (auto *analysis = root->findChild<AnalysisSettingsWidget *>()) {
            // The chooser has to open without blocking: were click() to return only after it
            // closed, the search below would find nothing.
            analysis->browseButton()->click();
            co_await pause(800);
            // A dialog is a top-level window even when it has a parent, so it is looked for in the
            // application's list and recognised by its class.
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *chooser = qobject_cast<QFileDialog *>(top);
                    chooser && chooser->isVisible()) {
                    save(*chooser, prefix + QStringLiteral("file-chooser.png"));
                    // Closes it without a choice, so the path set above stays as it is.
                    chooser->reject();
                }
            }
            co_await pause(100);
        }

        // A document site that cannot be reached.
        {
            // A window of its own, as large as the main one so the pictures match. It owns the
            // widgets laid out in it and takes them along at the end of the block.
            QWidget page;
            page.resize(window.size());
            auto *layout = new QVBoxLayout(&page);
            auto *viewer = new WebPageViewer(QUrl(gDeadSite));
            layout->addWidget(new AppScaffold(S().help(), new CardComponent(viewer)));
            page.show();
            // Waits at most 10 seconds for the failure; the picture is taken either way.
            for (int i = 0; i < 100 && !viewer->hasFailed(); ++i)
                co_await pause(100);
            co_await pause(200);
            save(page, prefix + QStringLiteral("document-unreachable.png"));
        }

        // The sign-in page when the identity provider cannot be reached.
        {
            root->router().go(QStringLiteral("/auth"));
            // The cast is unchecked: it relies on the root using a WebSignInBrowser for its
            // sign-in.
            auto *browser = static_cast<WebSignInBrowser *>(root->authorizationBrowser());
            // Deliberately not awaited yet. The task starts running at once, and the code below
            // must go on while it waits, to see the failure panel and to press its cancel button.
            QCoro::Task<std::optional<QUrl>> browsing = browser->browse(
                QUrl(gDeadSite), QUrl(QStringLiteral("http://127.0.0.1:9/callback")));
            for (int i = 0; i < 100 && !browser->failurePanel(); ++i)
                co_await pause(100);
            co_await pause(200);
            save(window, prefix + QStringLiteral("sign-in-unreachable.png"));
            if (LoadFailurePanel *panel = browser->failurePanel())
                panel->cancelButton()->click();
            // Only now is the task awaited, after cancel has ended it, so no sign-in is left
            // running when the next page opens. The result does not matter.
            [[maybe_unused]] const std::optional<QUrl> ended = co_await browsing;
            co_await pause(100);
        }

        // The device page with a recorder: unknown to the server, then registered with its
        // battery unreported, then while an update runs.
        DeviceCubit &device = ServiceRegistry::instance().get<DeviceCubit>();
        // The same connection arguments serve all three states below, so the pictures differ only
        // in what is known about the recorder.
        const QStringList conn{QStringLiteral("--conntype"), QStringLiteral("serial"),
                               QStringLiteral("--connstring"),
                               QStringLiteral("dev=/dev/ttyACM0,baud=115200")};
        // States are emitted straight into the cubit, so no recorder has to be plugged in. Empty
        // device data means that the server does not know the recorder.
        device.emit(DeviceState::connected({4012, QStringLiteral("1.1.0"), QStringLiteral("1.0.0"),
                                            QStringLiteral("3735928559"), conn,
                                            std::make_shared<const DeviceData>()}));
        root->router().go(QStringLiteral("/auth/device"));
        co_await pause(200);
        save(window, prefix + QStringLiteral("device-connected.png"));
        // The same recorder, but with the flag that marks the lookup itself as failed, which the
        // page shows differently from an unknown recorder.
        device.emit(DeviceState::connected(
            {4012, QStringLiteral("1.1.0"), QStringLiteral("1.0.0"), QStringLiteral("3735928559"),
             conn, std::make_shared<const DeviceData>(DeviceData{std::nullopt, true})}));
        co_await pause(200);
        save(window, prefix + QStringLiteral("device-lookup-failed.png"));
        // Now there is a server record, while the first number is 0 and the third field is empty:
        // the battery has not been reported.
        device.emit(DeviceState::connected(
            {0, QStringLiteral("1.1.0"), QString(), QStringLiteral("3735928559"), conn,
             std::make_shared<const DeviceData>(DeviceData{QJsonObject{{"id", "1"}}})}));
        co_await pause(200);
        save(window, prefix + QStringLiteral("device-registered.png"));
        root->firmware().emit(FirmwareState::updateLoading(5, FirmwareUpdateProgress::upload, 0));
        co_await pause(300);
        {
            // window.grab() leaves out the update dialog, which is a separate window, so each
            // visible dialog is painted over the picture at its offset. A dialog at (300, 200)
            // over a window at (100, 50) lands at (200, 150).
            QPixmap combined = window.grab();
            QPainter painter(&combined);
            for (QDialog *open : window.findChildren<QDialog *>()) {
                if (open->isVisible())
                    painter.drawPixmap(open->geometry().topLeft() - window.geometry().topLeft(),
                                       open->grab());
            }
            combined.save(prefix + QStringLiteral("device-updating.png"));
        }
        // Ends the update and then disconnects the recorder, so neither reaches into the following
        // pictures.
        root->firmware().emit(FirmwareState::updateSuccess());
        device.disconnectDevice();
        // Long enough for a message at the bottom of the window to go away before the home page is
        // used; the waits of the same length below serve the same end.
        co_await pause(4200);

        // Messages at the bottom of the window.
        root->router().go(QStringLiteral("/auth/home"));
        NavigatorKey &key = ServiceRegistry::instance().get<NavigatorKey>();
        // `true` shows the message as an error, `false` as an ordinary one; both kinds are
        // pictured.
        key.currentContext()->showMessage(S().fileCopyingNotEnoughSpaceError(), true);
        co_await pause(200);
        save(window, prefix + QStringLiteral("snackbar-error.png"));
        co_await pause(4200);
        key.currentContext()->showMessage(S().fileCopyingDone(), false);
        co_await pause(200);
        save(window, prefix + QStringLiteral("snackbar.png"));
        co_await pause(4200);
        key.currentContext()->showMessage(S().fileCopyingCardRemoved(S().stagingTitle()), false);
        co_await pause(200);
        save(window, prefix + QStringLiteral("snackbar-card-removed.png"));
        co_await pause(4200);

        // A confirmation dialog over the home page.
        auto *content = new QLabel(S().deviceManageResetSubtitle());
        content->setWordWrap(true);
        ConfirmationDialog dialog(S().deviceManageResetTitle(), content,
                                  S().deviceManageResetConfirm(), S().deviceManageResetCancel(),
                                  &window);
        // Calls the base class's show(), which returns immediately, so the dialog stays open while
        // the coroutine takes the picture.
        dialog.QDialog::show();
        co_await pause(300);
        QPixmap combined = window.grab();
        {
            // The inner block ends the painter, and with it the drawing, before the pixmap is
            // saved.
            QPainter painter(&combined);
            painter.drawPixmap(0, 0, dialog.grab());
        }
        combined.save(prefix + QStringLiteral("dialog.png"));
        // The dialog lives until the end of this round as a child of the window. Hidden, it is
        // passed over by the search for the name question further down, which takes only visible
        // dialogs.
        dialog.hide();

        // The file-management pages with a store in every status and a card being copied.
        fillStore();
        root->router().go(QStringLiteral("/auth/extractorHistory"));
        co_await pause(300);
        if (auto *history = root->router().currentPage()->findChild<DownloaderHistoryWidget *>()) {
            // Reads the store as fillStore() has just written it; the pause after it gives the
            // load time, since the two dates can be expanded only once they are listed.
            history->_loadDirectories();
            co_await pause(500);
            history->setExpanded(QStringLiteral("2026-12-14"), true);
            history->setExpanded(QStringLiteral("2026-12-13"), true);
        }
        ServiceRegistry &registry = ServiceRegistry::instance();
        // Carries the same id as the staging folder from fillStore(), which ties the waiting copy
        // to this card; the other card has no copy.
        const SdCardInfo card{QStringLiteral("0E23-1A2B"), QStringLiteral("31.9 GB"),
                              QStringLiteral("NO NAME"), QStringLiteral("/media/card"),
                              1'200'000'000};
        const SdCardInfo other{QStringLiteral("5C11-0F00"), QStringLiteral("15.9 GB"),
                               QStringLiteral("RECORDER 2"), QStringLiteral("/media/card2"), 0};
        registry.get<SdCardsCubit>().emit(SdCardList{card, other});
        // The job is listed but not started here; its progress of 40 is emitted by hand, so
        // nothing is copied.
        auto *copy = new CardFileCopierJobCubit(card);
        registry.get<JobsCubit>().append(copy);
        copy->emit(JobState::running(40));
        co_await pause(300);
        save(window, prefix + QStringLiteral("file-management-statuses.png"));
        for (QPushButton *button : root->router().currentPage()->findChildren<QPushButton *>()) {
            // The button is recognised by its label, which comes from the same S() text and so
            // matches in each language. Several exports have a log; the first visible button is
            // enough.
            if (button->text() == S().historyFileErrorViewLogs() && button->isVisible()) {
                button->click();
                co_await pause(300);
                save(window, prefix + QStringLiteral("file-management-log.png"));
                closeLogs(root->router().currentPage());
                break;
            }
        }
        root->router().go(QStringLiteral("/auth/extractorHistory"));
        // Ends the copy before the processing page opens, so it no longer counts as running there.
        copy->emit(JobState::failed());
        openProcessScreen(root->router());
        co_await pause(300);
        save(window, prefix + QStringLiteral("extractor-process.png"));
        // The question when today's export of the chosen name exists already.
        writeFile(AppPaths::dataRoot() + u'/' + QDate::currentDate().toString(Qt::ISODate) +
                  QStringLiteral("/Patient 01/REC_0001.lmr"));
        if (auto *name = root->router().currentPage()->findChild<QLineEdit *>(
                QStringLiteral("ExportName"))) {
            // Must be the name of the folder just created under today's date; any other would be
            // free and bring up no question.
            name->setText(QStringLiteral("Patient 01"));
            // Sends the signal that pressing Return in the field would send.
            Q_EMIT name->returnPressed();
            co_await pause(300);
            ConfirmationDialog *question = nullptr;
            for (auto *dialog : window.findChildren<ConfirmationDialog *>())
                if (dialog->isVisible())
                    question = dialog;
            if (question) {
                QPixmap combined = window.grab();
                {
                    QPainter painter(&combined);
                    // Both corners are taken in screen coordinates, and their difference is the
                    // question's place inside the window's picture.
                    painter.drawPixmap(question->mapToGlobal(QPoint()) -
                                           window.mapToGlobal(QPoint()),
                                       question->grab());
                }
                combined.save(prefix + QStringLiteral("extractor-name-taken.png"));
                // Declines, so the existing export is left alone and the dialog is gone before the
                // next page.
                question->reject();
                co_await pause(100);
            }
        }
        openDownloadScreen(root->router());
        co_await pause(300);
        if (auto *overview = root->router().currentPage()->findChild<ExportOverviewWidget *>()) {
            // Loading may take up to 5 seconds, checked each 50 ms; after that the picture is
            // taken as it is.
            for (int waited = 0; !overview->isLoaded() && waited < 5000; waited += 50)
                co_await pause(50);
            co_await pause(200);
            save(window, prefix + QStringLiteral("file-downloader.png"));
            // The overview from its heading: summary, timeline and what fits below.
            QWidget *ancestor = overview->parentWidget();
            // Climbs to the nearest enclosing scroll area. If there is none, `ancestor` ends as
            // null, the cast below gives null and the two scrolled pictures are left out.
            while (ancestor && !qobject_cast<QScrollArea *>(ancestor))
                ancestor = ancestor->parentWidget();
            if (auto *scroll = qobject_cast<QScrollArea *>(ancestor)) {
                // The overview's top edge within the scrolled content is the value that brings it
                // to the top of the view: at y = 620 the bar is set to 620, or to its maximum if
                // that is smaller.
                scroll->verticalScrollBar()->setValue(
                    overview->mapTo(scroll->widget(), QPoint(0, 0)).y());
                co_await pause(200);
                save(window, prefix + QStringLiteral("export-overview.png"));
                overview->tableToggle()->click();
                co_await pause(200);
                save(window, prefix + QStringLiteral("export-overview-table.png"));
            }
        }
        // Leaves the export's page before its files are deleted. With the store and the card list
        // empty again, the next language starts without either.
        root->router().go(QStringLiteral("/auth/home"));
        clearStore();
        registry.get<SdCardsCubit>().emit(SdCardList{});

        // Declared before the sheet is built and still alive when the sheet is deleted, as
        // componentsSheet() requires.
        TooltipController controller;
        QWidget *sheet = componentsSheet(&controller);
        co_await pause(200);
        // Opened only after the pause, when the sheet is laid out and the pop-up's anchor has its
        // place.
        controller.show();
        co_await pause(300);
        save(*sheet, prefix + QStringLiteral("components.png"));
        delete sheet;
    }
    co_return 0;
}

} // namespace

// Ends the process from inside the event loop, so the exec() in main() does not return after a
// finished run and nothing placed behind it would be executed.
static QCoro::Task<> runAndExit() {
    const int code = co_await run();
    // Every picture is written. After some thirty offscreen web views the process teardown
    // has met heap corruption (AddressSanitizer is clean up to this point), so the tool ends
    // without it.
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit() runs no destructors or exit handlers and does not flush the C streams, hence the two
    // flushes before it. The code is the one from run(): 0, or 1 when the application could not
    // start.
    std::_Exit(code);
}

// Prepares the globals, then hands over to the event loop. Exit code 2 means that the output
// folder was not given.
int main(int argc, char **argv) {
    // Created before the arguments are counted: QApplication removes the options it knows itself,
    // such as -platform, so that argv[1] is the output folder.
    QApplication app(argc, argv);
    qorvin::AppPaths::configureApplicationIdentity();
    if (argc < 2) {
        QTextStream(stderr) << "usage: qorvin_screenshots OUTDIR [ENV_FILE]" << Qt::endl;
        return 2;
    }
    gOutDir = QString::fromLocal8Bit(argv[1]);
    gEnvPath = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        gDeadSite = QStringLiteral("http://127.0.0.1:%1/documentation").arg(probe.serverPort());
    }
    // Started from the event loop, because the coroutine's timers need it running. The returned
    // task is not kept; the coroutine carries on by itself.
    QTimer::singleShot(0, &app, [] { runAndExit(); });
    return app.exec();
}
