#include "app_logger.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace qorvin {
namespace {

struct Record {
    QtMsgType type;
    QString category;
    QString text;
};

std::vector<Record> &captured() {
    static std::vector<Record> records;
    return records;
}

void capture(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    captured().push_back({type, QString::fromLatin1(context.category), text});
}

class AppLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        captured().clear();
        previous = qInstallMessageHandler(capture);
    }
    void TearDown() override { qInstallMessageHandler(previous); }
    QtMessageHandler previous = nullptr;
};

TEST_F(AppLoggerTest, ErrorWritesMessageOptionalErrorAndAStackTrace) {
    AppLogger::instance().e(QStringLiteral("message"));
    ASSERT_EQ(captured().size(), 2u);
    EXPECT_EQ(captured()[0].text, QStringLiteral("message"));
    EXPECT_FALSE(captured()[1].text.isEmpty()) << "the caller's stack trace";

    captured().clear();
    AppLogger::instance().e(QStringLiteral("message"), QStringLiteral("the error"),
                            QStringLiteral("given trace"));
    ASSERT_EQ(captured().size(), 3u);
    EXPECT_EQ(captured()[1].text, QStringLiteral("the error"));
    EXPECT_EQ(captured()[2].text, QStringLiteral("given trace"));
    for (const Record &record : captured()) {
        EXPECT_EQ(record.type, QtCriticalMsg);
        EXPECT_EQ(record.category, QStringLiteral("qorvin.app"));
    }
}

TEST_F(AppLoggerTest, DebugWritesOneRecord) {
    AppLogger::instance().debug(QStringLiteral("hello"));
    ASSERT_EQ(captured().size(), 1u);
    EXPECT_EQ(captured()[0].type, QtDebugMsg);
    EXPECT_EQ(captured()[0].text, QStringLiteral("hello"));
}

mode_t permissionsOf(const QString &path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 07777;
    return info.st_mode & 07777;
}

// The log holds the user's FHIR reference and server answers: whatever the umask, the log and
// every rotation of it are the owner's alone, also a log left readable by an earlier version.
TEST(AppLogFile, TheLogAndItsRotationsAreReadableByTheOwnerOnly) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("logs/qorvin.log"));
    test::writeFile(log, "from an earlier version\n");
    QFile(log).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const mode_t previousMask = ::umask(022);
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(previous);
    AppLogger::installSinks({log, QtFatalMsg, 300, 2});
    EXPECT_EQ(permissionsOf(log), mode_t(0600));
    for (int i = 0; i < 20; ++i)
        AppLogger::instance().debug(QStringLiteral("Practitioner/someone line %1").arg(i));
    // Back to how the test program logs.
    AppLogger::installSinks({});
    qInstallMessageHandler(previous);
    ::umask(previousMask);

    for (const QString &file : {log, log + QStringLiteral(".1"), log + QStringLiteral(".2")}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QFile::exists(file));
        EXPECT_EQ(permissionsOf(file), mode_t(0600));
    }
}

} // namespace
} // namespace qorvin
