#include "store/store_history_loader.h"

#include "support/test_support.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace qorvin {
namespace {

const DirectoryData *findExport(const DirectoryMap &map, const QString &date, const QString &name) {
    const auto day = map.directories.find(date);
    if (day == map.directories.end())
        return nullptr;
    const auto found = day->second.find(name);
    return found == day->second.end() ? nullptr : &found->second;
}

// The history follows the store without being asked: an export that appears, and one whose
// status changes, reach it through the watches alone (no reload is called after the first).
TEST(StoreHistoryLoader, ReloadsByItselfWhenTheStoreChanges) {
    QTemporaryDir dir;
    const QString root = dir.path() + "/data";
    test::makeDir(root + "/2024-03-05/P01");
    StoreHistoryLoader loader(root);
    DirectoryMap latest;
    QObject::connect(&loader, &StoreHistoryLoader::loaded,
                     [&latest](const DirectoryMap &map) { latest = map; });
    loader.reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return latest.directories.contains("2024-03-05"); }, 5000));

    const struct {
        const char *what;
        std::function<void()> apply;
        std::function<bool()> seen;
    } changes[] = {
        {"a new export", [&] { test::makeDir(root + "/2024-03-05/P02"); },
         [&] { return findExport(latest, "2024-03-05", "P02") != nullptr; }},
        {"an export fails",
         [&] {
             test::writeFile(root + "/2024-03-05/P01/.4");
             test::writeFile(root + "/2024-03-05/P01/Error_log.txt", "broken");
         },
         [&] {
             const DirectoryData *data = findExport(latest, "2024-03-05", "P01");
             return data && data->state == ProcessingState::error;
         }},
        {"a new date", [&] { test::makeDir(root + "/2024-03-06/Q"); },
         [&] { return latest.directories.contains("2024-03-06"); }},
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        EXPECT_TRUE(QTest::qWaitFor(change.seen, 5000));
    }
}

} // namespace
} // namespace qorvin
