/*
 * Marks a running job by an flock on a file in the export directory, and tells a live job's marker
 * from one left behind. acquire() creates and locks the marker, and the object it returns keeps
 * the descriptor open, which is what holds the lock. markerHolding() and removeAbandonedMarker()
 * try an exclusive lock without waiting, which succeeds only when nobody else holds one. A marker
 * can be unlinked between open and lock, so all three then compare the descriptor with the path
 * through sameFile().
 */
#include "files/marker_lock.h"

#include "files/file_system_error.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvin {

namespace {

// A scan checks a marker by locking it for a moment; a job meeting that retries for a while.
constexpr int kLockAttempts = 200;
// With 200 attempts, a contended acquire() sleeps about one second in all (200 x 5 ms) before it
// gives up.
constexpr int kLockPauseMs = 5;

// An unlinked file can still be locked through its descriptor while the path already names a new
// one. Device and inode together identify a file, so a mismatch or a missing path means the lock
// is on a file nobody else will find.
bool sameFile(int fd, const QByteArray &path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// O_CLOEXEC keeps the descriptor, and with it the lock, out of programs this process starts; an
// inherited copy would hold the lock after the job ended.
int openMarker(const QByteArray &path, int flags) {
    return ::open(path.constData(), flags | O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0666);
}

} // namespace

MarkerLock::~MarkerLock() {
    release();
}

// The source is left with -1, so its destructor does not close the descriptor taken over here.
MarkerLock::MarkerLock(MarkerLock &&other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

MarkerLock &MarkerLock::operator=(MarkerLock &&other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void MarkerLock::release() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

MarkerLock MarkerLock::acquire(const QString &exportDir, const QString &name, Mode mode) {
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(exportDir).toStdString(), error);
    if (error)
        throw FileSystemError(("Cannot create directory " + exportDir + ": " +
                               QString::fromLocal8Bit(error.message().c_str()))
                                  .toStdString());
    const QByteArray path = QFile::encodeName(exportDir + QLatin1Char('/') + name);
    const int operation = (mode == Mode::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        const int fd = openMarker(path, O_CREAT);
        if (fd < 0)
            throw FileSystemError(("Cannot create file " + QFile::decodeName(path) + ": " +
                                   QString::fromLocal8Bit(std::strerror(errno)))
                                      .toStdString());
        if (::flock(fd, operation) == 0) {
            // The marker may have been removed by a job ending just now; lock the one in place.
            if (sameFile(fd, path))
                return MarkerLock(fd);
            ::close(fd);
            // No pause here: the lock was free and only the file was stale, so the next attempt
            // can create a fresh marker at once.
            continue;
        }
        ::close(fd);
        QThread::msleep(kLockPauseMs);
    }
    return MarkerLock();
}

MarkerHolding markerHolding(const QString &path) {
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = openMarker(encoded, 0);
    // Only a missing file counts as gone. Any other open failure, such as denied permission, gives
    // held, so that a marker that cannot be checked is not taken for an interrupted job's.
    if (fd < 0)
        return errno == ENOENT ? MarkerHolding::gone : MarkerHolding::held;
    MarkerHolding holding = MarkerHolding::held;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        holding = sameFile(fd, encoded) ? MarkerHolding::abandoned : MarkerHolding::gone;
    ::close(fd);
    return holding;
}

void removeAbandonedMarker(const QString &exportDir, const QString &name) {
    const QByteArray path = QFile::encodeName(exportDir + QLatin1Char('/') + name);
    const int fd = openMarker(path, 0);
    if (fd < 0)
        return;
    // Removed while locked, so a job starting now either finds it gone or locks a new one.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path))
        ::unlink(path.constData());
    ::close(fd);
}

QString interruptedText(const QString &markerName) {
    return markerName.endsWith(QStringLiteral(".1"))
               ? QStringLiteral("Interrupted: the application was closed while the recordings "
                                "were imported.")
               : QStringLiteral("Interrupted: the application was closed while the analysis ran.");
}

} // namespace qorvin
