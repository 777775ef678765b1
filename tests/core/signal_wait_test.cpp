#include "core/signal_wait.h"
#include "core/wait_for_task.h"

#include <QCoroTask>
#include <QObject>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <tuple>

using namespace std::chrono_literals;

namespace qorvin {
namespace {

class Sender : public QObject {
    Q_OBJECT
signals:
    void ping(int n);
};

struct Ending {
    const char *what;
    // Done once the wait has started; the event loop runs after it.
    std::function<void(std::unique_ptr<Sender> &)> meanwhile;
    std::chrono::milliseconds limit;
    bool signalled;
};

TEST(SignalWait, EndsWithTheSignalTheTimeLimitOrTheSendersEnd) {
    const Ending endings[] = {
        {"the signal", [](auto &sender) { Q_EMIT sender->ping(1); }, 60s, true},
        {"the signal, no limit", [](auto &sender) { Q_EMIT sender->ping(1); }, kNoTimeLimit, true},
        {"the time limit", [](auto &) {}, 20ms, false},
        {"the sender destroyed", [](auto &sender) { sender.reset(); }, kNoTimeLimit, false},
    };
    for (const Ending &ending : endings) {
        SCOPED_TRACE(ending.what);
        auto sender = std::make_unique<Sender>();
        QTimer::singleShot(0, [&] { ending.meanwhile(sender); });
        const bool signalled = waitForTask([](Sender *from, auto limit) -> QCoro::Task<bool> {
            SignalWait ping(from, &Sender::ping, limit);
            co_return co_await ping;
        }(sender.get(), ending.limit));
        EXPECT_EQ(signalled, ending.signalled);
    }
}

// A signal sent twice as the waiter's time runs out, before it could run, wakes it once, with
// what the first carried; the next wait in the same coroutine is not woken by either, and nothing
// runs on a wait that has gone (the sanitizer build sees that). Waits of qCoro crash here.
TEST(SignalWait, SignalsThatComeTogetherOrRaceTheLimitWakeTheWaiterOnce) {
    Sender sender;
    int wakes = 0;
    bool laterWaitSignalled = true;
    bool ended = false;
    int firstCarried = 0;
    [](Sender &from, int &woken, int &carried, bool &later, bool &end) -> QCoro::Task<> {
        {
            SignalWait ping(&from, &Sender::ping, 5ms);
            co_await ping;
            ++woken;
            carried = std::get<0>(ping.arguments().value());
        }
        SignalWait next(&from, &Sender::ping, 30ms);
        later = co_await next;
        end = true;
    }(sender, wakes, firstCarried, laterWaitSignalled, ended);

    // The limit passes while the event loop is held, then the signal comes twice.
    QThread::msleep(20);
    Q_EMIT sender.ping(1);
    Q_EMIT sender.ping(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 60000));
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(firstCarried, 1);
    EXPECT_FALSE(laterWaitSignalled);
}

} // namespace
} // namespace qorvin

#include "signal_wait_test.moc"
