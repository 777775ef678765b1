#include "files/file_work.h"
#include "files/parallel_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sched.h>
#include <stdexcept>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qorvin {
namespace {

// The cores a fresh thread may run on after yielding to the interface.
int coresOfAYieldedThread() {
    int count = 0;
    std::thread([&] {
        yieldToInteractiveThreads();
        cpu_set_t set;
        CPU_ZERO(&set);
        ::sched_getaffinity(0, sizeof set, &set);
        count = CPU_COUNT(&set);
    }).join();
    return count;
}

int processCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    ::sched_getaffinity(::getpid(), sizeof set, &set);
    return CPU_COUNT(&set);
}

TEST(FileWork, ACoreLeftToTheInterfaceIsKeptFreeOfFileWork) {
    const int cores = processCores();
    struct Case {
        const char *label;
        bool leave;
        int expected;
    };
    for (const Case &c : {Case{"command line: every core", false, cores},
                          Case{"window: one core left", true, std::max(cores - 1, 1)}}) {
        SCOPED_TRACE(c.label);
        leaveACoreToTheInterface(c.leave);
        EXPECT_EQ(fileWorkCores(), c.expected);
        EXPECT_EQ(coresOfAYieldedThread(), c.expected);
        // Asked from a thread already kept off a core, the answer is the same.
        int fromWorker = 0;
        std::thread([&] {
            yieldToInteractiveThreads();
            fromWorker = fileWorkCores();
        }).join();
        EXPECT_EQ(fromWorker, c.expected);
    }
    leaveACoreToTheInterface(false);
}

TEST(ParallelWork, EarlierItemsFinishAndTheEarliestFailureIsThrown) {
    constexpr std::size_t kItems = 40;
    std::vector<std::atomic<bool>> done(kItems);
    try {
        forEachInParallel(kItems, 3, [&]() -> ItemWork {
            return [&](std::size_t i) {
                if (i == 7 || i == 9)
                    throw std::runtime_error("item " + std::to_string(i));
                done[i] = true;
            };
        });
        FAIL() << "no failure thrown";
    } catch (const std::runtime_error &failure) {
        EXPECT_STREQ(failure.what(), "item 7");
    }
    // Item 9 failing first would not hide item 7's failure, nor stop items before it.
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_TRUE(done[i]) << i;
}

} // namespace
} // namespace qorvin
