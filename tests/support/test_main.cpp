// The shared test entry point: every test process gets its own empty home (so preferences,
// the export store and downloads never touch the developer's), the offscreen platform (unless
// QORVIN_TEST_PLATFORM names another), and the
// Qt application object the code under test expects.
#include "core/app_paths.h"
#include "jobs/util/sd_cards.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

#if QORVIN_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv) {
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/qorvin-test-home-XXXXXX"));
    const QByteArray homePath = QFile::encodeName(home.path());
    qputenv("HOME", homePath);
    qputenv("XDG_CONFIG_HOME", homePath + "/.config");
    qputenv("XDG_DATA_HOME", homePath + "/.local/share");
    qputenv("XDG_CACHE_HOME", homePath + "/.cache");
    qunsetenv("XDG_DOWNLOAD_DIR");
    // QORVIN_TEST_PLATFORM runs them on another (tests/wayland/run: a Wayland compositor).
    qputenv("QT_QPA_PLATFORM", qgetenv("QORVIN_TEST_PLATFORM").isEmpty()
                                   ? QByteArray("offscreen")
                                   : qgetenv("QORVIN_TEST_PLATFORM"));

    TestApplication app(argc, argv);
    qorvin::AppPaths::configureApplicationIdentity();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Screens that looked for cards leave their lookups running on child processes; on a busy
    // machine they outlast the test, and a lookup never resumed would be reported as a leak.
    if (!QTest::qWaitFor([] { return qorvin::cardLookupsInFlight() == 0; }, 30000))
        std::fprintf(stderr, "card lookups still running as the tests end\n");
    return result;
}
