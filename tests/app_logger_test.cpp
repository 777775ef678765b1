#include "app_logger.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace qorvin
