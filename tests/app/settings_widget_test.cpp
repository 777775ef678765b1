#include "components/async_button.h"
#include "components/circular_progress_indicator.h"
#include "components/elided_label.h"
#include "core/preference_store.h"
#include "core/wait_for_task.h"
#include "l10n/app_locale.h"
#include "l10n/s.h"
#include "settings/settings_cubit.h"
#include "settings/views/analysis_settings_widget.h"
#include "settings/views/document_pages.h"
#include "settings/views/dropdowns.h"
#include "settings/views/file_chooser.h"
#include "settings/views/web_page_viewer.h"
#include "support/job_test_support.h"
#include "support/test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <QVariantAnimation>
#include <gtest/gtest.h>

#include <memory>

namespace qorvin {
namespace {

class AnalysisSettings : public ::testing::Test {
protected:
    void SetUp() override {
        EXPECT_TRUE(QTest::qWaitFor([&] { return settings.isLoaded(); }, 2000));
        widget = std::make_unique<AnalysisSettingsWidget>(settings);
        widget->resize(500, 400);
        widget->show();
    }

    // The file chooser the Browse button opened, once it is on screen.
    QFileDialog *openChooser() {
        QTest::mouseClick(widget->browseButton(), Qt::LeftButton);
        QFileDialog *found = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                for (QWidget *window : QApplication::topLevelWidgets()) {
                    if (auto *dialog = qobject_cast<QFileDialog *>(window);
                        dialog && dialog->isVisible())
                        found = dialog;
                }
                return found != nullptr;
            },
            2000);
        return shown ? found : nullptr;
    }

    QTemporaryDir dir;
    PreferenceStore store{dir.filePath(QStringLiteral("settings.ini"))};
    SettingsCubit settings{store};
    std::unique_ptr<AnalysisSettingsWidget> widget;
};

TEST_F(AnalysisSettings, LocalAnalysisOffHidesTheToolRowsAndShowsTheNetworkIcon) {
    // An empty store means local analysis on.
    EXPECT_TRUE(widget->binaryRows()->isVisible());
    EXPECT_EQ(widget->networkIconName(), QStringLiteral("wifi_off"));
    EXPECT_EQ(widget->binaryPathLabel()->fullText(), QStringLiteral("No Binary Selected"));

    [](SettingsCubit &s) -> QCoro::Task<> { co_await s.setLocalAnalysisEnabled(false); }(settings);
    EXPECT_FALSE(widget->binaryRows()->isVisible());
    EXPECT_EQ(widget->networkIconName(), QStringLiteral("wifi"));
    EXPECT_FALSE(widget->localAnalysisDropdown()->value());
}

TEST_F(AnalysisSettings, TheLocalAnalysisSelectorCannotBeOpened) {
    BooleanDropdown *selector = widget->localAnalysisDropdown();
    EXPECT_FALSE(selector->isEnabled());
    EXPECT_EQ(selector->itemText(0), QStringLiteral("True"));
    EXPECT_EQ(selector->itemText(1), QStringLiteral("False"));
    selector->showPopup();
    EXPECT_FALSE(selector->view()->isVisible());
}

TEST_F(AnalysisSettings, CancellingTheFileChooserChangesNothing) {
    QFileDialog *chooser = openChooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Select analysis binary"));
    EXPECT_TRUE(chooser->nameFilters().join(u' ').contains(QStringLiteral("*.bin")));
    EXPECT_TRUE(chooser->nameFilters().join(u' ').contains(QStringLiteral("*.exe")));
    chooser->reject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !widget->browseButton()->isBusy(); }, 2000));
    EXPECT_EQ(settings.state().analysisBinaryPath, std::nullopt);
    EXPECT_EQ(store.getString(QStringLiteral("analysis_binary_path")), std::nullopt);
    EXPECT_EQ(widget->binaryPathLabel()->fullText(), QStringLiteral("No Binary Selected"));
}

TEST_F(AnalysisSettings, AChosenToolIsStoredAndShownInFull) {
    const QString tool =
        dir.filePath(QStringLiteral("a folder with a rather long name/analysis tool v2.bin"));
    test::writeFile(tool, "#!/bin/sh\n");
    QFileDialog *chooser = openChooser();
    ASSERT_TRUE(chooser);
    chooser->selectFile(tool);
    static_cast<QDialog *>(chooser)->accept();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !widget->browseButton()->isBusy(); }, 2000));
    EXPECT_EQ(settings.state().analysisBinaryPath, tool);
    EXPECT_EQ(store.getString(QStringLiteral("analysis_binary_path")), tool);
    EXPECT_EQ(widget->binaryPathLabel()->fullText(), tool);
    // Too long for a narrow page: cut with an ellipsis.
    widget->resize(300, 400);
    QApplication::processEvents();
    EXPECT_TRUE(widget->binaryPathLabel()->text().contains(QChar(0x2026)));
}

struct ProgramPick {
    const char *name;
    const char *content;
    QFile::Permissions permissions;
    bool taken;
};

TEST_F(AnalysisSettings, TheChooserTakesBinOrExeFilesAndOnLinuxAnyExecutableFile) {
    test::TestRootContext *context = test::installRegistry(dir.filePath("messages.conf"));
    const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions runnable = readable | QFile::ExeOwner;
    const std::vector<ProgramPick> picks{
        {"copied without its mode bits.bin", "#!/bin/sh\n", readable, true},
        {"analyse", "#!/bin/sh\n", runnable, true},
        {"notes.txt", "not a program", readable, false},
    };
    for (const ProgramPick &pick : picks) {
        SCOPED_TRACE(pick.name);
        const QString path = dir.filePath(QStringLiteral("tools/") + pick.name);
        test::writeFile(path, pick.content);
        QFile::setPermissions(path, pick.permissions);
        context->messages.clear();
        QFileDialog *chooser = openChooser();
        ASSERT_TRUE(chooser);
        EXPECT_TRUE(chooser->nameFilters().contains(QStringLiteral("(*)")));
        chooser->selectNameFilter(QStringLiteral("(*)"));
        chooser->selectFile(path);
        static_cast<QDialog *>(chooser)->accept();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !widget->browseButton()->isBusy(); }, 2000));
        if (pick.taken) {
            EXPECT_EQ(settings.state().analysisBinaryPath, path);
            EXPECT_TRUE(context->messages.isEmpty());
        } else {
            EXPECT_NE(settings.state().analysisBinaryPath, path);
            ASSERT_EQ(context->messages.size(), 1);
            EXPECT_TRUE(context->messages.front().startsWith(path + " cannot be used"));
        }
    }
}

TEST_F(AnalysisSettings, TheFileChooserWritesSizesAndDatesInTheInterfaceLanguage) {
    waitForTask(S::load(AppLocale::fromLanguageCode(QStringLiteral("de_CH"))));
    QLocale::setDefault(QLocale(QStringLiteral("de_CH")));
    const QString tool = dir.filePath(QStringLiteral("tools/analysis.bin"));
    test::writeFile(tool, "#!/bin/sh\nexit 0\n");
    QFileDialog *chooser = openChooser();
    ASSERT_TRUE(chooser);
    chooser->setDirectory(QFileInfo(tool).absolutePath());
    auto *view = chooser->findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_TRUE(view);
    QAbstractItemModel *model = view->model();
    QModelIndex row;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QModelIndex folder = view->rootIndex();
            for (int i = 0; i < model->rowCount(folder); ++i) {
                if (model->index(i, 0, folder).data().toString() == QStringLiteral("analysis.bin"))
                    row = model->index(i, 0, folder);
            }
            return row.isValid();
        },
        5000));
    EXPECT_EQ(row.siblingAtColumn(1).data().toString(), QStringLiteral("17 Bytes"));
    EXPECT_EQ(row.siblingAtColumn(3).data().toString(),
              QLocale(QStringLiteral("de_CH"))
                  .toString(QFileInfo(tool).lastModified(), QLocale::ShortFormat));
    // Wide enough that no column is cut, once the entries' details have arrived.
    const auto fits = [&](int column) {
        return view->header()->sectionSize(column) >=
               static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column);
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return fits(1) && fits(2) && fits(3); }, 3000))
        << view->header()->sectionSize(1) << " " << view->header()->sectionSize(2) << " "
        << view->header()->sectionSize(3);
    EXPECT_GT(chooser->width(), 626);
    chooser->reject();
    QLocale::setDefault(QLocale::c());
}

// The window under an open chooser goes (the page is closed, the application quits): the wait
// ends with no choice at once, also when the chooser was answered just before, instead of
// staying suspended for good.
TEST(FileChooser, AChooserThatGoesEndsTheWaitWithNoChoice) {
    for (const bool answeredFirst : {false, true}) {
        SCOPED_TRACE(answeredFirst ? "answered, then gone" : "gone while open");
        auto window = std::make_unique<QWidget>();
        window->show();
        QCoro::Task<std::optional<QStringList>> choosing =
            chooseFile(window.get(), QStringLiteral("Choose"), {QStringLiteral("bin")});
        auto *chooser = window->findChild<QFileDialog *>(QStringLiteral("FileChooser"));
        ASSERT_TRUE(chooser);
        if (answeredFirst)
            chooser->reject();
        window.reset();
        ASSERT_TRUE(choosing.isReady());
        EXPECT_EQ(waitForTask(std::move(choosing)), std::nullopt);
    }
}

TEST(DocumentPages, PointAtTheSitesDocuments) {
    // Without a configuration the base address is empty; the paths stay fixed.
    EXPECT_TRUE(HelpPage().viewer()->url().toString().endsWith(QStringLiteral("/documentation")));
    EXPECT_TRUE(
        PrivacyPolicyPage().viewer()->url().toString().endsWith(QStringLiteral("/privacy-policy")));
    EXPECT_TRUE(TermsAndConditions().viewer()->url().toString().endsWith(
        QStringLiteral("/termsofservice")));
}

TEST(WebPageViewer, TheEngineLoadsOnFirstShowAndTheIndicatorStaysUntilThePageFinished) {
    QTemporaryDir site;
    const QString page = site.filePath(QStringLiteral("doc.html"));
    test::writeFile(page, "<html><body><h1>Help</h1><a href='next.html'>next</a></body></html>");
    test::writeFile(site.filePath(QStringLiteral("next.html")), "<html><body>next</body></html>");

    WebPageViewer viewer(QUrl::fromLocalFile(page));
    viewer.resize(600, 400);
    EXPECT_FALSE(WebPageViewer::engineLoaded());
    EXPECT_FALSE(viewer.webView());
    viewer.show();
    ASSERT_TRUE(viewer.webView());
    EXPECT_TRUE(WebPageViewer::engineLoaded());
    // Screen readers see the document's content only with the engine's accessibility on.
    EXPECT_EQ(qgetenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"), QByteArray("1"));
    EXPECT_TRUE(viewer.isLoading());
    EXPECT_TRUE(viewer.indicator()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !viewer.isLoading(); }, 20000));
    EXPECT_FALSE(viewer.indicator()->isVisible());

    // Later loads never bring the indicator back.
    viewer.webView()->setProperty("url",
                                  QUrl::fromLocalFile(site.filePath(QStringLiteral("next.html"))));
    QTest::qWait(200);
    EXPECT_FALSE(viewer.indicator()->isVisible());
}

// A document site on 127.0.0.1: refusing connections until it is started on its port.
class StandInSite : public QObject {
public:
    StandInSite() {
        // A port that was free a moment ago and that nobody listens on now.
        QTcpServer probe;
        EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
        port_ = probe.serverPort();
    }

    QUrl url(const QString &path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path));
    }

    bool start() {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n"
                                  "<html><body><h1>Help</h1></body></html>");
                    socket->disconnectFromHost();
                });
            }
        });
        return server_.listen(QHostAddress::LocalHost, port_);
    }

private:
    quint16 port_ = 0;
    QTcpServer server_;
};

TEST(WebPageViewer, AnUnreachableSiteGivesOurMessageInTheInterfaceLanguageAndARetry) {
    waitForTask(S::load(AppLocale::fromLanguageCode(QStringLiteral("de_CH"))));
    StandInSite site;
    WebPageViewer viewer(site.url(QStringLiteral("/documentation")));
    viewer.resize(600, 400);
    viewer.show();
    ASSERT_TRUE(viewer.webView());
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.hasFailed(); }, 20000));
    // Give the engine the time to show its own error page, which must stay out of sight.
    QTest::qWait(300);
    EXPECT_TRUE(viewer.hasFailed());
    EXPECT_FALSE(viewer.webView()->isVisible());
    EXPECT_TRUE(viewer.failurePanel()->isVisible());
    EXPECT_TRUE(viewer.failurePanel()
                    ->findChild<QLabel *>(QStringLiteral("DocumentFailureMessage"))
                    ->text()
                    .startsWith(QStringLiteral("Das Dokument konnte nicht geladen werden.")));
    EXPECT_EQ(viewer.retryButton()->text(), QStringLiteral("Erneut versuchen"));
    // Nothing turns any more: the indicator is gone and its animation stopped.
    EXPECT_FALSE(viewer.indicator()->isVisible());
    auto *spin = viewer.indicator()->findChild<QVariantAnimation *>();
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->state(), QAbstractAnimation::Stopped);

    // The site comes back; Retry loads the document.
    ASSERT_TRUE(site.start());
    QTest::mouseClick(viewer.retryButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !viewer.isLoading(); }, 20000));
    EXPECT_FALSE(viewer.hasFailed());
    EXPECT_FALSE(viewer.failurePanel()->isVisible());
    EXPECT_TRUE(viewer.webView()->isVisible());
    EXPECT_FALSE(viewer.indicator()->isVisible());
}

} // namespace
} // namespace qorvin
