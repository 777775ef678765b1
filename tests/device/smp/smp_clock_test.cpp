#include "device/firmware/firmware_cubit.h"
#include "device/smp/smp_commands.h"
#include "device/util/mcumgr_command.h"

#include "support/simulated_recorder.h"
#include "support/smp_simulator.h"

#include <QCoroTask>
#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace qorvin {
namespace {

// Sets the process's time zone (TZ) while it lives; the recorder simulator run as a child sees
// it too.
class TimeZone {
public:
    explicit TimeZone(const char *zone)
        : previous_(qgetenv("TZ"))
        , hadOne_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~TimeZone() {
        if (hadOne_)
            qputenv("TZ", previous_);
        else
            qunsetenv("TZ");
        ::tzset();
    }

private:
    QByteArray previous_;
    bool hadOne_;
};

QDateTime utc(const char *text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC();
}

// The clock the recorder is given is the user's wall clock with its offset, in winter and in
// summer alike.
TEST(RecorderClock, LocalWallTimeWithItsOffset) {
    const struct {
        const char *zone;
        const char *moment;
        const char *sent;
    } cases[] = {
        {"Europe/Zurich", "2026-01-15T12:00:00Z", "2026-01-15T13:00:00+01:00"},
        {"Europe/Zurich", "2026-07-15T12:00:00Z", "2026-07-15T14:00:00+02:00"},
        // The night the clocks go forward: 01:59:59 winter time, then 03:00 summer time.
        {"Europe/Zurich", "2026-03-29T00:59:59Z", "2026-03-29T01:59:59+01:00"},
        {"Europe/Zurich", "2026-03-29T01:00:00Z", "2026-03-29T03:00:00+02:00"},
        {"America/St_Johns", "2026-01-15T12:00:00Z", "2026-01-15T08:30:00-03:30"},
        {"UTC", "2026-07-15T12:00:00Z", "2026-07-15T12:00:00+00:00"},
    };
    for (const auto &c : cases) {
        const TimeZone zone(c.zone);
        EXPECT_EQ(smpDateTimeText(utc(c.moment)), QString::fromLatin1(c.sent))
            << c.zone << " " << c.moment;
    }
}

// Reached through the tool or through the built-in client, the recorder is set to the same
// wall clock: the same offset from UTC, the same hour.
TEST(RecorderClock, BothWaysToTheRecorderSetTheSameClock) {
    const TimeZone zone("Europe/Zurich");
    test::SimulatedRecorder recorder;
    const auto clockAfter = [&recorder](FirmwareCubitOptions options, const QStringList &conn) {
        recorder.change({{"clock", ""}});
        FirmwareCubit cubit(options);
        QCoro::waitFor(cubit.setTime(conn));
        EXPECT_EQ(cubit.state(), FirmwareState::initial());
        return QDateTime::fromString(recorder.state().value("clock").toString(), Qt::ISODate);
    };
    FirmwareCubitOptions tool;
    tool.transport = RecorderTransport::mcumgr;
    const QDateTime byTool = clockAfter(tool, test::simulatorConn());

    test::SmpSimulator simulator;
    ASSERT_FALSE(simulator.port().isEmpty()) << simulator.errors().toStdString();
    FirmwareCubitOptions builtIn;
    builtIn.transport = RecorderTransport::native;
    const QDateTime byClient = clockAfter(builtIn, connectionArguments(simulator.port()));

    ASSERT_TRUE(byTool.isValid());
    ASSERT_TRUE(byClient.isValid());
    const int offset = QDateTime::currentDateTime().offsetFromUtc();
    EXPECT_EQ(byTool.offsetFromUtc(), offset);
    EXPECT_EQ(byClient.offsetFromUtc(), offset);
    EXPECT_LT(std::abs(byTool.secsTo(byClient)), 600) << "the same clock, moments apart";
}

} // namespace
} // namespace qorvin
