#include "jobs/util/file_work.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qorvin {

namespace {
constexpr int kNiceIncrement = 5;
} // namespace

QThreadPool *fileWorkPool() {
    static QThreadPool pool;
    return &pool;
}

void yieldToInteractiveThreads() {
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
    // On Linux a thread id selects just that thread; raising one's own nice value needs no
    // privilege. A failure only leaves the thread at normal priority.
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, thread, current + kNiceIncrement);
}

} // namespace qorvin
