/*
 * Spreads indexed work over a few threads that draw from one shared counter. forEachInParallel()
 * runs the same loop on the helpers and on the caller, joins the helpers and rethrows the failure
 * with the lowest index.
 */
#include "files/parallel_work.h"

#include "files/file_work.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace qorvin {

namespace {
constexpr std::size_t kMostThreads = 4;
} // namespace

// With 8 cores, 3 items give 3 threads, 100 items give 4, and no items still give 1.
std::size_t fileWorkThreadsFor(std::size_t items) {
    const auto cores = static_cast<std::size_t>(fileWorkCores());
    return std::clamp<std::size_t>(std::min(cores, items), 1, kMostThreads);
}

void forEachInParallel(std::size_t count, std::size_t threads,
                       const std::function<ItemWork()> &makeWork) {
    if (count == 0)
        return;
    std::atomic<std::size_t> next{0};
    // The value count means no failure yet, as each valid index is below it.
    std::atomic<std::size_t> failedAt{count};
    std::mutex mutex;
    std::exception_ptr failure;
    const auto failed = [&](std::size_t index) {
        const std::lock_guard lock(mutex);
        if (index < failedAt.load()) {
            failedAt = index;
            failure = std::current_exception();
        }
    };

    const auto run = [&] {
        ItemWork work;
        try {
            work = makeWork();
        } catch (...) {
            // Index 0 ranks this ahead of failures in later items and stops the other threads from
            // starting those.
            failed(0);
            return;
        }
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            // Indexes are handed out in rising order: when item 5 fails, 0 to 4 are already taken
            // and their threads finish them.
            if (i >= count || i > failedAt.load())
                return;
            try {
                work(i);
            } catch (...) {
                failed(i);
            }
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (std::size_t i = 1; i < std::min(threads, count); ++i)
            helpers.emplace_back(run);
    } catch (const std::system_error &) {
        // No more threads to be had: the ones started and this one do the work.
    }
    run();
    for (std::thread &helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace qorvin
