// The file-management page on a laptop screen: the history keeps room for its rows.
#include "components/file_status_trailing.h"
#include "core/app_paths.h"
#include "core/preference_store.h"
#include "core/service_registry.h"
#include "filemanagement/pages/downloader_history_widget.h"
#include "qorvin.h"
#include "router.h"
#include "support/frame_services.h"
#include "support/test_support.h"

#include <QDir>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace qorvin {
namespace {

class SmallScreen : public ::testing::Test {
protected:
    void SetUp() override {
        Router::setAnimationsEnabled(false);
        test::registerFrameServices();
        QDir(AppPaths::supportDir()).removeRecursively();
    }
    void TearDown() override {
        ServiceRegistry::instance().reset();
        QDir(AppPaths::supportDir()).removeRecursively();
    }

    QTemporaryDir dir;
    PreferenceStore store{dir.filePath(QStringLiteral("settings.ini"))};
};

// The export rows wholly inside the history's visible list.
int rowsShown(DownloaderHistoryWidget *history, const QString &date, int exports) {
    auto *list = history->findChild<QScrollArea *>();
    if (!list)
        return 0;
    const QRect visible = list->viewport()->rect();
    int shown = 0;
    for (int i = 0; i < exports; ++i) {
        FileStatusWidget *row =
            history->statusOf(date, QStringLiteral("Export %1").arg(i, 2, 10, QChar(u'0')));
        if (!row || !row->isVisible())
            continue;
        const QRect place(row->mapTo(list->viewport(), QPoint(0, 0)), row->size());
        shown += visible.contains(place);
    }
    return shown;
}

// 1366x768 less a desktop panel, with a card copy never processed listed above the history as
// well: at least five export rows show without scrolling, in every language; a large screen keeps
// its roomier panels and shows more.
TEST_F(SmallScreen, TheHistoryShowsAtLeastFiveRowsOnALaptopScreen) {
    const QString date = QStringLiteral("2024-03-05");
    constexpr int kExports = 12;
    for (int i = 0; i < kExports; ++i)
        test::writeFile(
            AppPaths::dataRoot() +
                QStringLiteral("/%1/Export %2/a.lmr").arg(date).arg(i, 2, 10, QChar(u'0')),
            "rec");
    test::writeFile(AppPaths::stagingRoot() +
                        QStringLiteral("/0E23-1A2B/4a016000-a89d-11ee-8000-000000000000/a.lmr"),
                    "rec");
    const struct {
        QString language;
        QSize window;
        int atLeast;
    } cases[] = {
        {QStringLiteral("en_AU"), QSize(1366, 728), 5},
        {QStringLiteral("de_CH"), QSize(1366, 728), 5},
        {QStringLiteral("fr_CH"), QSize(1366, 728), 5},
        {QStringLiteral("de_CH"), QSize(1400, 900), 7},
        {QStringLiteral("de_CH"), QSize(1920, 1040), 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.language + u' ' + QString::number(c.window.height())).toStdString());
        store.setString(QStringLiteral("selected_language_code"), c.language);
        auto root = std::make_unique<Qorvin>(store, QStringLiteral("/auth/extractorHistory"));
        root->resize(c.window);
        root->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return root->locale().name() == c.language; }, 2000));
        auto *history = root->findChild<DownloaderHistoryWidget *>();
        ASSERT_TRUE(history);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !history->isLoading(); }, 5000));
        history->setExpanded(date, true);
        // The card copy's row arrives from its own scan.
        QTest::qWait(300);
        EXPECT_GE(rowsShown(history, date, kExports), c.atLeast);
    }
}

} // namespace
} // namespace qorvin
