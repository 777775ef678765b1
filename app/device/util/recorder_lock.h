#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace qorvin {

// One operation on the recorder at a time, across processes: the window and any number of
// `qorvin` commands take an advisory lock (flock) on a lock file per serial port before they
// send their first command and keep it until their last one has ended. The kernel drops it when
// a process dies, so a crashed holder never blocks the recorder.
class RecorderLock {
public:
    ~RecorderLock();
    RecorderLock(const RecorderLock &) = delete;
    RecorderLock &operator=(const RecorderLock &) = delete;

    // Takes the recorder on `port` (its device node). Null when another operation, in this or
    // another process, has it. When the lock file cannot be made at all, the operation is let
    // through unlocked (held() false) rather than kept from the recorder for good.
    static std::shared_ptr<RecorderLock> tryAcquire(const QString &port);

    // The lock file of `port`: in the support directory's "locks" folder, one per device node
    // (symbolic links resolved, so two names of one port share it).
    static QString lockFile(const QString &port);

    bool held() const { return fd_ >= 0; }

private:
    explicit RecorderLock(int fd)
        : fd_(fd) {}
    int fd_ = -1;
};

// How an operation gets the recorder to itself: the lock for a port, or null when another
// operation has it.
using RecorderLocking = std::function<std::shared_ptr<RecorderLock>(const QString &port)>;

// Each operation takes the lock for itself and gives it back when it ends (the window).
RecorderLocking lockEachOperation();
// The first lock taken is kept for as long as a copy of this lives, so one command's
// connection check and the sequence after it are one operation that nobody can come between.
RecorderLocking keepFirstLock();

} // namespace qorvin
