#pragma once

#include <QString>

#include <optional>

namespace qorvin {

// An advisory lock (flock) on a job's marker file, held for as long as the job runs. The kernel
// drops it when the process dies, so a marker that nobody holds belongs to an interrupted job.
// The marker itself stays an empty file.
class MarkerLock {
public:
    enum class Mode {
        // Only one holder at a time: a second extraction into the same export is refused.
        exclusive,
        // Several holders may share it (two analyses of one export may run at once).
        shared,
    };

    MarkerLock() = default;
    ~MarkerLock();
    MarkerLock(MarkerLock &&other) noexcept;
    MarkerLock &operator=(MarkerLock &&other) noexcept;
    MarkerLock(const MarkerLock &) = delete;
    MarkerLock &operator=(const MarkerLock &) = delete;

    // Creates the marker `name` in `exportDir` (and the directory with its parents) and locks
    // it. Fails with FileSystemError when the file cannot be made; gives an unheld lock
    // (isHeld() false) when another process or job holds it exclusively.
    static MarkerLock acquire(const QString &exportDir, const QString &name, Mode mode);

    bool isHeld() const { return fd_ >= 0; }
    // Drops the lock (the marker stays; removing it is the job's end step).
    void release();

private:
    explicit MarkerLock(int fd)
        : fd_(fd) {}
    int fd_ = -1;
};

enum class MarkerHolding {
    // A running job holds it (or it could not be checked).
    held,
    // Nobody holds it: its job was interrupted.
    abandoned,
    // It vanished while being checked: its job just ended.
    gone,
};

// Whether the marker at `path` is held by a running job. Never blocks for long.
MarkerHolding markerHolding(const QString &path);

// Deletes the marker `name` of `exportDir` when no running job holds it (the leftover of an
// interrupted run). Never throws.
void removeAbandonedMarker(const QString &exportDir, const QString &name);

// The error-log text for an export whose job was interrupted, by the marker it left.
QString interruptedText(const QString &markerName);

} // namespace qorvin
