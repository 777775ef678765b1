#pragma once

#include <QByteArray>

#include <map>
#include <set>

namespace qorvin {

// Watches the export store's directories with inotify, so a rescan asks the kernel about
// nothing that has not changed. Each directory is watched under a key chosen by the caller.
// Where no watch can be had (no inotify, or the user's watches have run out) the caller looks
// for itself, as it would without watches. Not thread-safe: one user at a time.
class StoreChangeWatch {
public:
    enum class Level { root, date, exportDirectory };

    explicit StoreChangeWatch(bool enabled = true);
    ~StoreChangeWatch();
    StoreChangeWatch(const StoreChangeWatch &) = delete;
    StoreChangeWatch &operator=(const StoreChangeWatch &) = delete;

    // Readable when changes are waiting; -1 without inotify.
    int descriptor() const { return fd_; }

    // Starts watching `path` under `key`; false when it cannot be watched.
    bool watch(const QByteArray &key, const QByteArray &path, Level level);
    void forget(const QByteArray &key);

    struct Changes {
        // Events were lost (the kernel's queue overflowed): every directory must be looked at.
        bool everything = false;
        // The keys of the directories whose entries, or whose own content, changed.
        std::set<QByteArray> keys;
        bool touches(const QByteArray &key) const { return everything || keys.contains(key); }
        bool any() const { return everything || !keys.empty(); }
    };
    // Reads every waiting event without blocking.
    Changes takeChanges();

private:
    int fd_ = -1;
    std::map<int, QByteArray> keyOf_;
    std::map<QByteArray, int> watchOf_;
};

} // namespace qorvin
