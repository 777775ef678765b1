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

// Lowers the calling thread's priority once (a nice value 5 above the process's).
void yieldToInteractiveThreads();

// Runs `work` on the file-work pool.
template <typename Work> auto runFileWork(Work work) {
    return QtConcurrent::run(fileWorkPool(), [work = std::move(work)]() mutable {
        yieldToInteractiveThreads();
        return work();
    });
}

} // namespace qorvin
