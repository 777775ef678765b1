/*
 * Runs the export overview page against a temporary directory of small recordings and checks what
 * it shows, says to a screen reader and opens. A test first writes its files, then calls open(),
 * which builds a new widget and waits until it has loaded. The expectations compare the chart, the
 * table, the summary values and the verification label with one another and with the catalogue
 * texts. The interface language and the handler for file URLs belong to the whole process, so the
 * tests that change them put them back.
 */
#include "components/async_button.h"
#include "filemanagement/pages/export_overview_widget.h"
#include "filemanagement/pages/export_timeline_chart.h"
#include "l10n/app_locale.h"
#include "l10n/s.h"
#include "store/verification_record.h"
#include "support/lmr_fixture.h"
#include "support/test_support.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace qorvin {

// Receives what the overview asks the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices calls its handler by method name, so this must stay an invokable slot
    // called open that takes one QUrl. The URLs are kept in order of arrival.
    void open(const QUrl &url) { urls.append(url); }
};

namespace {

using test::writeFile;

// In milliseconds, like kNight, so that hours can be added to it directly.
constexpr qint64 kHour = 60 * 60 * 1000;
// 2026-12-13T22:00:00Z
constexpr qint64 kNight = 1797199200000;

// Below the plot, the chart keeps a line for the time labels: Qt Charts can lay the time axis
// out with no room at all, and the timeline then shows no times.
bool timeLabelsHaveRoom(ExportTimelineChart *view) {
    // The chart places its axes while events are handled, so pending events are run before the
    // plot area is read.
    QCoreApplication::processEvents();
    const QChart *chart = view->chart();
    const QAbstractAxis *time = chart->axes(Qt::Horizontal).value(0);
    // Without a horizontal axis the answer is false. Otherwise one line of the label font must fit
    // between the bottom of the plot and the bottom of the chart.
    return time && chart->plotArea().bottom() + QFontMetricsF(time->labelsFont()).height() <=
                       chart->size().height();
}

class ExportOverviewPage : public ::testing::Test {
protected:
    // Recordings at these hours after kNight, then whatever else the case adds.
    void makeExport(const QList<qint64> &hours) {
        // Two-digit hours keep the names in time order: hour 2 gives r02.lmr, which sorts before
        // r10.lmr, where r2.lmr would not. The start time in the header moves by the same hours,
        // and the payload grows with them, 102 bytes for hour 2.
        for (qint64 hour : hours)
            writeFile(dir.filePath(QStringLiteral("r%1.lmr").arg(hour, 2, 10, QChar('0'))),
                      test::lmrFile({"LMR1", 3, kNight + hour * kHour, 42, 0x010203},
                                    QByteArray(100 + static_cast<int>(hour), 'p')));
    }
    // Replaces the widget of an earlier call, so pointers obtained from that one must not be used
    // afterwards. The fixture owns the widget that is returned.
    ExportOverviewWidget *open() {
        widget = std::make_unique<ExportOverviewWidget>(dir.path());
        widget->resize(1000, 900);
        widget->show();
        // The spy starts after show(), when loading may already have ended. Asking isLoaded()
        // first keeps the test from waiting five seconds for a signal that has gone by.
        QSignalSpy loaded(widget.get(), &ExportOverviewWidget::loaded);
        EXPECT_TRUE(widget->isLoaded() || loaded.wait(5000));
        return widget.get();
    }
    QStringList tableColumn(int column) const {
        QStringList values;
        const QAbstractItemModel *model = widget->table()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            values << model->index(row, column).data().toString();
        return values;
    }

    // Declared before widget, so the directory outlives the page that reads it.
    QTemporaryDir dir;
    std::unique_ptr<ExportOverviewWidget> widget;
};

// Hours 0, 1, 2 and 8, 9, 10 are one hour apart inside each group and six hours apart between the
// groups, so one gap is expected, between the recordings of hour 2 and hour 8.
TEST_F(ExportOverviewPage, TheChartHasOneMarkPerRecordingAndTheTableTheSameRows) {
    makeExport({0, 1, 2, 8, 9, 10});
    ExportOverviewWidget *overview = open();
    EXPECT_EQ(overview->chart()->markCount(), 6);
    EXPECT_EQ(overview->chart()->shadedGapCount(), 1);
    ASSERT_EQ(overview->gapList()->count(), 1);
    EXPECT_TRUE(overview->gapList()->item(0)->text().startsWith("No recording between "));
    EXPECT_TRUE(overview->chart()->isVisible());
    EXPECT_FALSE(overview->table()->isVisible());
    EXPECT_TRUE(timeLabelsHaveRoom(overview->chart()));

    QTest::mouseClick(overview->tableToggle(), Qt::LeftButton);
    EXPECT_TRUE(overview->tableToggle()->isChecked());
    EXPECT_TRUE(overview->table()->isVisible());
    EXPECT_FALSE(overview->chart()->isVisible());
    EXPECT_EQ(tableColumn(0),
              (QStringList{"r00.lmr", "r01.lmr", "r02.lmr", "r08.lmr", "r09.lmr", "r10.lmr"}));
    // What a screen reader is given: a table with one row per mark.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(overview->table());
    ASSERT_TRUE(table && table->tableInterface());
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->tableInterface()->rowCount(), overview->chart()->markCount());
    EXPECT_EQ(table->text(QAccessible::Name), S().overviewTimelineTitle());
    QAccessibleInterface *toggle = QAccessible::queryAccessibleInterface(overview->tableToggle());
    EXPECT_EQ(toggle->text(QAccessible::Name), "Show as table");
    EXPECT_TRUE(toggle->state().checked);

    // The second click brings the chart back. It was hidden in between, so the room for the time
    // labels is measured once more.
    QTest::mouseClick(overview->tableToggle(), Qt::LeftButton);
    EXPECT_TRUE(overview->chart()->isVisible());
    EXPECT_TRUE(timeLabelsHaveRoom(overview->chart()));
}

TEST_F(ExportOverviewPage, TheTimelineZoomsAndPansByKeyboardWheelAndDrag) {
    makeExport({0, 1, 2, 3, 4, 5, 6, 7});
    ExportTimelineChart *chart = open()->chart();
    const auto full = chart->fullRange();
    EXPECT_EQ(chart->visibleRange(), full);
    chart->setFocus();

    QTest::keyClick(chart, Qt::Key_Plus);
    QTest::keyClick(chart, Qt::Key_Plus);
    const auto zoomed = chart->visibleRange();
    EXPECT_LT(zoomed.second - zoomed.first, full.second - full.first);
    QTest::keyClick(chart, Qt::Key_Right);
    const auto panned = chart->visibleRange();
    EXPECT_GT(panned.first, zoomed.first);
    // Panning moves both ends by the same amount and leaves the zoom alone.
    EXPECT_EQ(panned.second - panned.first, zoomed.second - zoomed.first);
    // Never past the recordings.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(chart, Qt::Key_Right);
    EXPECT_EQ(chart->visibleRange().second, full.second);
    QTest::keyClick(chart, Qt::Key_0);
    EXPECT_EQ(chart->visibleRange(), full);
    EXPECT_TRUE(timeLabelsHaveRoom(chart));

    const QPoint middle = chart->rect().center();
    // An angle delta of 240 is two notches of an ordinary wheel. The event goes to the viewport
    // because that is where a scroll area receives wheel and mouse input.
    QWheelEvent wheel(middle, chart->mapToGlobal(middle), {}, {0, 240}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(chart->viewport(), &wheel);
    const auto wheeled = chart->visibleRange();
    EXPECT_LT(wheeled.second - wheeled.first, full.second - full.first);
    QTest::mousePress(chart->viewport(), Qt::LeftButton, {}, middle);
    QTest::mouseMove(chart->viewport(), middle + QPoint(200, 0));
    QTest::mouseRelease(chart->viewport(), Qt::LeftButton, {}, middle + QPoint(200, 0));
    // Dragging to the right pulls earlier times into view, so the start moves back. The wheel zoom
    // before it leaves room for that: at the full range there would be nothing earlier to show.
    EXPECT_LT(chart->visibleRange().first, wheeled.first);
}

TEST_F(ExportOverviewPage, WhatIsMissingOrUnreadableIsSaid) {
    makeExport({0, 1});
    writeFile(dir.filePath("broken.lmr"), "short");
    // A link is named, never opened: not a mark, not a row.
    QFile::link(dir.filePath("r00.lmr"), dir.filePath("linked.lmr"));
    ExportOverviewWidget *overview = open();
    EXPECT_EQ(overview->summaryValue(S().overviewSkippedLinks()), "linked.lmr");
    EXPECT_EQ(overview->chart()->markCount(), 2);
    EXPECT_EQ(overview->summaryValue(S().overviewSource()), S().overviewNoManifest());
    EXPECT_EQ(overview->summaryValue(S().overviewReport()), S().overviewReportAbsent());
    EXPECT_TRUE(overview->summaryValue(S().overviewRecordings())
                    .contains("broken.lmr: Unreadable header: the file ends inside the header"));
    // The unreadable file has a row but no mark, three rows against two marks. Its second column
    // carries the reason where the others have their start.
    EXPECT_EQ(tableColumn(0), (QStringList{"r00.lmr", "r01.lmr", "broken.lmr"}));
    EXPECT_EQ(tableColumn(1).last(), "Unreadable header: the file ends inside the header");
    EXPECT_EQ(overview->verificationLabel()->text(), S().overviewNeverVerified());
    EXPECT_TRUE(overview->openButtons().isEmpty());
}

TEST_F(ExportOverviewPage, VerifyKeepsItsResultAndOutputsOpenWithTheDesktop) {
    makeExport({0});
    // The report is the one output in this export, hence the single open button below.
    writeFile(dir.filePath("report.json"), R"({"recordings":[{}],"refused":[]})");
    ExportOverviewWidget *overview = open();
    // waitFor runs the event loop until the verification has finished, so the label is final when
    // it is read.
    QCoro::waitFor(overview->verifyButton()->press());
    EXPECT_EQ(overview->verificationLabel()->text(), S().historyVerifyNoManifest());
    // Kept in the app's data, tied to the export having no manifest.
    ASSERT_TRUE(readVerificationRecord(dir.path(), QStringLiteral("absent")));
    EXPECT_EQ(readVerificationRecord(dir.path(), QStringLiteral("absent"))->verification.outcome,
              ExportVerification::Outcome::noManifest);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(".qorvin-verification.json")));

    OpenedUrls opened;
    // From here file URLs go to opened instead of the desktop. The handler holds for the whole
    // process, so it is taken out again once both clicks are done.
    QDesktopServices::setUrlHandler("file", &opened, "open");
    ASSERT_EQ(overview->openButtons().size(), 1);
    QTest::mouseClick(overview->openButtons().first(), Qt::LeftButton);
    QTest::mouseClick(overview->showInFolderButton(), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(opened.urls, (QList<QUrl>{QUrl::fromLocalFile(dir.filePath("report.json")),
                                        QUrl::fromLocalFile(dir.path())}));
}

// Reasons and counts come from the catalogue, so nothing English reaches a German or French
// window; counts take the language's plural form ("0 lacune", "1 recording").
TEST_F(ExportOverviewPage, ReasonsAndCountsAreSaidInTheInterfaceLanguage) {
    makeExport({0});
    writeFile(dir.filePath("broken.lmr"), "short");
    // Version 9 in place of the 3 that makeExport writes gives a second kind of unreadable file.
    // The manifest below is valid JSON, but an array rather than an object.
    writeFile(dir.filePath("future.lmr"), test::lmrFile({"LMR1", 9, kNight, 0, 0}));
    writeFile(dir.filePath(".qorvin-manifest.json"), "[]");
    const struct {
        const char *locale;
        const char *countsStart;
        const char *gaps;
    } cases[] = {
        {"en_AU", "1 recording from ", ", 0 gaps."},
        {"de_CH", "1 Aufnahme von ", ", 0 Lücken."},
        {"fr_CH", "1 enregistrement du ", ", 0 lacune."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        // Loading comes before open(), so the new page is built in that language and the S() texts
        // it is compared with come from the same catalogue.
        QCoro::waitFor(S::load(AppLocale::fromLanguageCode(QString::fromLatin1(c.locale))));
        ExportOverviewWidget *overview = open();
        const QString description = overview->chart()->accessibleDescription();
        EXPECT_TRUE(description.startsWith(QString::fromUtf8(c.countsStart)))
            << description.toStdString();
        EXPECT_TRUE(description.contains(QString::fromUtf8(c.gaps))) << description.toStdString();
        const QStringList starts = tableColumn(1);
        EXPECT_TRUE(starts.contains(S().overviewUnreadable(S().overviewHeaderEndsInside())));
        EXPECT_TRUE(starts.contains(S().overviewUnreadable(S().overviewHeaderWrongVersion())));
        EXPECT_EQ(overview->summaryValue(S().overviewSource()),
                  S().overviewInvalidManifest(S().manifestWrongShape()));
        const QString source = overview->summaryValue(S().overviewSource());
        // Comparing with S() alone would still pass if a catalogue held English text, so the
        // English phrases are searched for as well. In en_AU they are the right words.
        if (QString::fromLatin1(c.locale) != "en_AU") {
            for (const QString &english :
                 {QStringLiteral("the file ends inside the header"),
                  QStringLiteral("Wrong File version"), QStringLiteral("not a JSON object")}) {
                EXPECT_FALSE(starts.join('|').contains(english));
                EXPECT_FALSE(source.contains(english));
            }
        }
        const QString invalid = S().historyVerifyInvalidManifest(S().manifestWrongShape());
        QCoro::waitFor(overview->verifyButton()->press());
        EXPECT_EQ(overview->verificationLabel()->text(), invalid);
        // The kept result says the same when the overview opens again.
        EXPECT_EQ(open()->verificationLabel()->text(), invalid);
    }
    // The catalogue and the default locale outlive the test, so both are put back.
    QCoro::waitFor(S::load(AppLocale::fromLanguageCode(QStringLiteral("en_AU"))));
    QLocale::setDefault(QLocale::c());
}

} // namespace
} // namespace qorvin

#include "export_overview_widget_test.moc"
