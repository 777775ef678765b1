#pragma once

#include <QCoroTask>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>

namespace qorvin {

namespace detail {

template <typename T> struct RaceState {
    std::optional<T> result;
    std::exception_ptr error;
    bool settled = false;
    std::coroutine_handle<> waiting;
    QTimer timer;

    void settle() {
        if (settled)
            return;
        settled = true;
        timer.stop();
        if (waiting)
            std::exchange(waiting, nullptr).resume();
    }
};

template <typename T>
QCoro::Task<> runInto(QCoro::Task<T> task, std::shared_ptr<RaceState<T>> state) {
    try {
        T value = co_await std::move(task);
        if (!state->settled)
            state->result.emplace(std::move(value));
    } catch (...) {
        if (!state->settled)
            state->error = std::current_exception();
    }
    state->settle();
}

} // namespace detail

// Waits for `task` at most `limit`: gives its result, rethrows its error, or gives nothing
// when the time ran out first. A late task keeps running to its end; its result goes nowhere.
// For outside services that may never answer (a secret service waiting on an unlock prompt).
template <typename T>
QCoro::Task<std::optional<T>> awaitWithin(QCoro::Task<T> task, std::chrono::milliseconds limit) {
    auto state = std::make_shared<detail::RaceState<T>>();
    state->timer.setSingleShot(true);
    QObject::connect(&state->timer, &QTimer::timeout, &state->timer,
                     [raw = state.get()] { raw->settle(); });
    // Started, not awaited: it ends on its own, also after the time is up.
    detail::runInto<T>(std::move(task), state);
    if (!state->settled) {
        state->timer.start(limit);
        struct Awaiter {
            detail::RaceState<T> *state;
            bool await_ready() const noexcept { return state->settled; }
            void await_suspend(std::coroutine_handle<> waiting) { state->waiting = waiting; }
            void await_resume() const noexcept {}
        };
        co_await Awaiter{state.get()};
    }
    if (state->error)
        std::rethrow_exception(state->error);
    co_return std::move(state->result);
}

} // namespace qorvin
