#include "device/util/recorder_lock.h"

#include "support/test_support.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(RecorderLock, OneHolderPerPort) {
    QTemporaryDir dir;
    // Stand-ins for device nodes, one of them also reached through a link.
    const QString port = dir.filePath(QStringLiteral("ttyACM0"));
    const QString other = dir.filePath(QStringLiteral("ttyACM1"));
    const QString link = dir.filePath(QStringLiteral("recorder-by-id"));
    test::writeFile(port);
    test::writeFile(other);
    ASSERT_TRUE(QFile::link(port, link));

    std::shared_ptr<RecorderLock> held = RecorderLock::tryAcquire(port);
    ASSERT_TRUE(held && held->held());
    EXPECT_FALSE(RecorderLock::tryAcquire(port)) << "the same port, from this process too";
    EXPECT_FALSE(RecorderLock::tryAcquire(link)) << "the same port by another name";
    EXPECT_TRUE(RecorderLock::tryAcquire(other)) << "another port is free";
    EXPECT_TRUE(RecorderLock::lockFile(port).startsWith(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    held.reset();
    EXPECT_TRUE(RecorderLock::tryAcquire(port)) << "given back when its holder ends";
}

TEST(RecorderLock, KeepingTheFirstLockMakesOneOperationOfMany) {
    const QString port = QStringLiteral("/dev/ttyQORVINTEST0");
    {
        const RecorderLocking command = keepFirstLock();
        std::shared_ptr<RecorderLock> check = command(port);
        ASSERT_TRUE(check && check->held());
        check.reset();
        EXPECT_FALSE(lockEachOperation()(port)) << "kept between the check and the sequence";
        EXPECT_TRUE(command(port)) << "the command's own sequence gets it";
    }
    EXPECT_TRUE(lockEachOperation()(port)) << "given back with the command";
}

} // namespace
} // namespace qorvin
