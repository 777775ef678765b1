#pragma once

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace qorvin {

// The worker threads of long file work (extraction, downloads). Their threads run at a lower
// scheduling priority than the UI thread, so on a busy machine the event loop gets the CPU
// first and the interface stays live while gigabytes are copied.
QThreadPool *fileWorkPool();

// Keeps file work off one core from now on, for a process with a window: with every core busy
// copying and hashing, a two-core virtual machine stalled all its threads, the event loop's
// among them, for 30-60 ms at a time; with one core left alone it never did. A command-line run
// leaves all cores to the work. Call at start-up, before any file work; `leave` false undoes
// it for threads started afterwards.
void leaveACoreToTheInterface(bool leave = true);

// The cores file work spreads over: all the process may use, less the one left to the
// interface when that was asked for; at least one.
int fileWorkCores();

// Lowers the calling thread's priority once (a nice value 5 above the process's) and, when a
// core is left to the interface, keeps the thread off it. Threads it starts inherit both.
void yieldToInteractiveThreads();

// Runs `work` on the file-work pool.
template <typename Work> auto runFileWork(Work work) {
    return QtConcurrent::run(fileWorkPool(), [work = std::move(work)]() mutable {
        yieldToInteractiveThreads();
        return work();
    });
}

} // namespace qorvin
