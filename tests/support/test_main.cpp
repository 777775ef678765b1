// The shared test entry point: every test process gets its own empty home (so preferences,
// the export store and downloads never touch the developer's), the offscreen platform (unless
// QORVIN_TEST_PLATFORM names another), and the
// Qt application object the code under test expects.
#include "core/app_paths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    return RUN_ALL_TESTS();
}
