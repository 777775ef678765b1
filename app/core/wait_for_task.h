#pragma once

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>

namespace qorvin {

namespace detail {

template <typename T>
QCoro::Task<> settle(QCoro::Task<T> &task, std::optional<T> &result, std::exception_ptr &error,
                     bool &done, QEventLoop &loop) {
    try {
        T value = co_await task;
        result.emplace(std::move(value));
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

inline QCoro::Task<> settle(QCoro::Task<> &task, std::exception_ptr &error, bool &done,
                            QEventLoop &loop) {
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

} // namespace detail

// Runs a nested event loop until `task` ends and returns its result, rethrowing its failure.
// QCoro's own waitFor never returns when the task fails, so this is the one to use (command
// line, tests).
template <typename T> T waitForTask(QCoro::Task<T> task) {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::optional<T> result;
    auto settling = detail::settle(task, result, error, done, loop);
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void waitForTask(QCoro::Task<> task) {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    auto settling = detail::settle(task, error, done, loop);
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
}

} // namespace qorvin
