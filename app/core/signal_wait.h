#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace qorvin {

inline constexpr std::chrono::milliseconds kNoTimeLimit{-1};

// Waits until `sender` emits `signal`, at most `limit` when one is given, and gives whether the
// signal came; arguments() keeps what the first one carried. A sender destroyed meanwhile ends
// the wait too, without the signal. Await it as a named local (`SignalWait released(gate,
// &Gate::released, kRecheck); co_await released;`): GCC 12 can destroy a co_await expression's
// temporaries twice.
//
// qCoro(sender, signal[, timeout]) resumes through calls queued to the sender that still reach
// the awaiter once it is gone: a signal that comes twice before the first call ran, or that
// comes just as the time runs out, runs a call on freed memory. Here the signal is only noted,
// and the waiter is resumed by a timer the wait owns, which goes with it.
template <typename... Args> class SignalWait {
public:
    template <typename Sender, typename Signal>
    SignalWait(Sender *sender, Signal signal, std::chrono::milliseconds limit = kNoTimeLimit)
        : limit_(limit) {
        wake_.setSingleShot(true);
        QObject::connect(&wake_, &QTimer::timeout, &wake_, [this] { resume(); });
        // Both run in the sender's emission; the waiter runs on the next turn of the event loop.
        QObject::connect(sender, signal, &wake_,
                         [this](const Args &...arguments) { noteSignal(arguments...); });
        QObject::connect(sender, &QObject::destroyed, &wake_, [this] { wake_.start(0); });
    }
    SignalWait(const SignalWait &) = delete;
    SignalWait &operator=(const SignalWait &) = delete;

    auto operator co_await() &noexcept {
        // Small and copyable (GCC 12 copies awaiters); the state stays in this object.
        struct Awaiter {
            SignalWait *wait;
            bool await_ready() const noexcept { return wait->came_; }
            void await_suspend(std::coroutine_handle<> waiting) { wait->suspend(waiting); }
            bool await_resume() const noexcept { return wait->came_; }
        };
        return Awaiter{this};
    }

    const std::optional<std::tuple<Args...>> &arguments() const { return arguments_; }

private:
    void suspend(std::coroutine_handle<> waiting) {
        waiting_ = waiting;
        if (limit_ >= std::chrono::milliseconds::zero() && !wake_.isActive())
            wake_.start(limit_);
    }
    void noteSignal(const Args &...arguments) {
        if (came_)
            return;
        came_ = true;
        arguments_.emplace(arguments...);
        wake_.start(0);
    }
    void resume() {
        if (waiting_)
            std::exchange(waiting_, nullptr).resume();
    }

    std::chrono::milliseconds limit_;
    bool came_ = false;
    std::optional<std::tuple<Args...>> arguments_;
    std::coroutine_handle<> waiting_;
    // The context of every connection above: they end with it, and nothing queued to it is run.
    QTimer wake_;
};

template <typename Sender, typename Owner, typename... SignalArgs>
SignalWait(Sender *, void (Owner::*)(SignalArgs...), std::chrono::milliseconds = kNoTimeLimit)
    -> SignalWait<std::remove_cvref_t<SignalArgs>...>;

} // namespace qorvin
