#include "device/util/recorder_lock.h"

#include "core/app_paths.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qorvin {

RecorderLock::~RecorderLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

QString RecorderLock::lockFile(const QString &port) {
    const QString canonical = QFileInfo(port).canonicalFilePath();
    const QString node = canonical.isEmpty() ? port : canonical;
    return AppPaths::supportDir() + QStringLiteral("/locks/recorder-") +
           QString::fromLatin1(QUrl::toPercentEncoding(node)) + QStringLiteral(".lock");
}

std::shared_ptr<RecorderLock> RecorderLock::tryAcquire(const QString &port) {
    const QString path = lockFile(port);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        qDebug().noquote() << QStringLiteral("Cannot make the recorder's lock file %1: %2")
                                  .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return std::shared_ptr<RecorderLock>(new RecorderLock(-1));
    }
    // An flock belongs to this open file, so a second operation in this same process is kept
    // out too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::shared_ptr<RecorderLock>(new RecorderLock(fd));
}

RecorderLocking lockEachOperation() {
    return [](const QString &port) { return RecorderLock::tryAcquire(port); };
}

RecorderLocking keepFirstLock() {
    struct Kept {
        QString port;
        std::shared_ptr<RecorderLock> lock;
    };
    auto kept = std::make_shared<Kept>();
    return [kept](const QString &port) -> std::shared_ptr<RecorderLock> {
        if (kept->lock)
            return kept->port == port ? kept->lock : RecorderLock::tryAcquire(port);
        kept->lock = RecorderLock::tryAcquire(port);
        kept->port = port;
        return kept->lock;
    };
}

} // namespace qorvin
