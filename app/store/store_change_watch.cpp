#include "store/store_change_watch.h"

#include <cerrno>
#include <cstddef>
#include <sys/inotify.h>
#include <unistd.h>

namespace qorvin {

namespace {

// A directory's own entries coming and going, and the directory itself going away.
constexpr uint32_t kEntries = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                              IN_MOVE_SELF | IN_ONLYDIR;

// An export's status lives in its marker files and its error log (rewritten in place), and a
// scanner that stamps directories notices a touched time too. Writes are seen when the file is
// closed, so copying recordings in raises one event a file, not one a write.
constexpr uint32_t kExportContent = kEntries | IN_CLOSE_WRITE | IN_ATTRIB;

uint32_t maskFor(StoreChangeWatch::Level level) {
    return level == StoreChangeWatch::Level::exportDirectory ? kExportContent : kEntries;
}

} // namespace

StoreChangeWatch::StoreChangeWatch(bool enabled) {
    if (enabled)
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

StoreChangeWatch::~StoreChangeWatch() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool StoreChangeWatch::watch(const QByteArray &key, const QByteArray &path, Level level) {
    if (fd_ < 0)
        return false;
    const int wd = ::inotify_add_watch(fd_, path.constData(), maskFor(level));
    if (wd < 0)
        return false;
    forget(key);
    // A directory renamed within the store keeps its watch: the kernel hands out the same one.
    if (auto other = keyOf_.find(wd); other != keyOf_.end())
        watchOf_.erase(other->second);
    keyOf_[wd] = key;
    watchOf_[key] = wd;
    return true;
}

void StoreChangeWatch::forget(const QByteArray &key) {
    const auto found = watchOf_.find(key);
    if (found == watchOf_.end())
        return;
    ::inotify_rm_watch(fd_, found->second);
    keyOf_.erase(found->second);
    watchOf_.erase(found);
}

StoreChangeWatch::Changes StoreChangeWatch::takeChanges() {
    Changes changes;
    if (fd_ < 0)
        return changes;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                changes.everything = true;
                continue;
            }
            const auto owner = keyOf_.find(event->wd);
            if (owner == keyOf_.end())
                continue;
            changes.keys.insert(owner->second);
            if (event->mask & IN_IGNORED) {
                // The directory went (or was unmounted): whoever looks again adds a new watch.
                watchOf_.erase(owner->second);
                keyOf_.erase(owner);
            }
        }
    }
    return changes;
}

} // namespace qorvin
