#include "files/file_work.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace qorvin {

namespace {

constexpr int kNiceIncrement = 5;
std::atomic<bool> leavingACore{false};

#ifdef Q_OS_LINUX
// The cores the process's main thread may run on, less the first of them when one is left to
// the interface and there are two or more.
std::optional<cpu_set_t> fileWorkCoreSet() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(::getpid(), sizeof allowed, &allowed) != 0)
        return std::nullopt;
    if (!leavingACore.load() || CPU_COUNT(&allowed) < 2)
        return allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_CLR(cpu, &allowed);
            break;
        }
    }
    return allowed;
}
#endif

} // namespace

QThreadPool *fileWorkPool() {
    static QThreadPool pool;
    return &pool;
}

void leaveACoreToTheInterface(bool leave) {
    leavingACore = leave;
}

int fileWorkCores() {
#ifdef Q_OS_LINUX
    if (const std::optional<cpu_set_t> cores = fileWorkCoreSet())
        return std::max(CPU_COUNT(&*cores), 1);
#endif
    const int cores = std::max(QThread::idealThreadCount(), 1);
    return leavingACore.load() ? std::max(cores - 1, 1) : cores;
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
#ifdef Q_OS_LINUX
    if (leavingACore.load()) {
        if (const std::optional<cpu_set_t> cores = fileWorkCoreSet())
            ::sched_setaffinity(0, sizeof *cores, &*cores);
    }
#endif
}

} // namespace qorvin
