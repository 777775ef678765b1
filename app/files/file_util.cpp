#include "files/file_util.h"

#include "files/file_copy.h"
#include "files/file_system_error.h"
#include "files/name_clash.h"
#include "files/same_content.h"

#include <QCoroFuture>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvin {

namespace fs = std::filesystem;

namespace {

fs::path toPath(const QString &path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

// The entry itself, not what a link leads to.
mode_t entryType(const QByteArray &path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// True when `inner` is `outer` itself or lies below it.
bool isSameOrInside(const fs::path &inner, const fs::path &outer) {
    std::error_code error;
    const fs::path a = fs::weakly_canonical(inner, error);
    if (error)
        return false;
    const fs::path b = fs::weakly_canonical(outer, error);
    if (error)
        return false;
    auto [mismatch, _] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return mismatch == b.end();
}

QString fromPath(const fs::path &path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

QString describeMoveFailure(const fs::path &from, const fs::path &to, int error) {
    const QString reason = error == ENAMETOOLONG
                               ? QStringLiteral("the name is too long for the file system")
                               : QString::fromLocal8Bit(std::strerror(error));
    return QStringLiteral("Cannot move ") + fromPath(from) + QStringLiteral(" to ") + fromPath(to) +
           QStringLiteral(": ") + reason;
}

// A file on another file system: copied beside its target, checked byte for byte, then put in
// place and only then deleted at the source.
std::optional<QString> copyAcrossFileSystems(const fs::path &from, const fs::path &to) {
    try {
        const int fd = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return describeMoveFailure(from, to, errno);
        ReplacingFileWriter writer(fromPath(to));
        writer.copyFrom(fd, fromPath(from));
        ::close(fd);
        writer.commitWithoutReplacing();
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    }
    if (!haveSameContent(fromPath(from), fromPath(to))) {
        ::unlink(to.c_str());
        return QStringLiteral("Cannot move ") + fromPath(from) + QStringLiteral(" to ") +
               fromPath(to) + QStringLiteral(": the copy differs from the original");
    }
    if (::unlink(from.c_str()) != 0)
        return describeMoveFailure(from, to, errno);
    return std::nullopt;
}

// Moves one entry without ever replacing what is at `to`; nothing when it arrived.
std::optional<QString> moveOneEntry(const fs::path &from, const fs::path &to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return std::nullopt;
    const int failure = errno;
    if (failure == EEXIST) {
        // Checked before the move began; an identical copy there means this one is not needed.
        if (haveSameContent(fromPath(from), fromPath(to)) && ::unlink(from.c_str()) == 0)
            return std::nullopt;
        return QStringLiteral("Refused: ") + fromPath(to) +
               QStringLiteral(" appeared with different content during the move");
    }
    struct stat info {};
    if (failure == EXDEV && ::lstat(from.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return copyAcrossFileSystems(from, to);
    if (failure == EXDEV)
        return QStringLiteral("Cannot move ") + fromPath(from) +
               QStringLiteral(" to another file system: only files are copied across");
    return describeMoveFailure(from, to, failure);
}

} // namespace

QList<FileReference> getFilesInDirectory(const QString &path) {
    QList<FileReference> files;
    const QByteArray encodedDir = QFile::encodeName(path);
    DIR *dir = ::opendir(encodedDir.constData());
    if (!dir)
        return files;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.endsWith(".lmr"))
            continue;
        const QByteArray full = encodedDir + '/' + name;
        const bool regular =
            entry->d_type == DT_REG || (entry->d_type == DT_UNKNOWN && entryType(full) == S_IFREG);
        if (regular)
            files.append({QFile::decodeName(full), QFile::decodeName(name)});
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end(),
              [](const FileReference &a, const FileReference &b) { return a.path < b.path; });
    return files;
}

QStringList getLinkedRecordings(const QString &path) {
    QStringList links;
    const QByteArray encodedDir = QFile::encodeName(path);
    DIR *dir = ::opendir(encodedDir.constData());
    if (!dir)
        return links;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.endsWith(".lmr"))
            continue;
        if (entry->d_type == DT_LNK ||
            (entry->d_type == DT_UNKNOWN && entryType(encodedDir + '/' + name) == S_IFLNK))
            links.append(QFile::decodeName(name));
    }
    ::closedir(dir);
    links.sort();
    return links;
}

qint64 getTotalFilesSize(const QList<FileReference> &files) {
    qint64 total = 0;
    for (const FileReference &file : files) {
        struct stat info {};
        if (::stat(QFile::encodeName(file.path).constData(), &info) == 0)
            total += info.st_size;
    }
    return total;
}

MoveOutcome moveEntries(const QString &source, const QString &destination) {
    const fs::path from = toPath(source);
    const fs::path to = toPath(destination);
    std::error_code error;
    if (!fs::is_directory(from, error))
        return {QStringLiteral("Cannot move from ") + source + QStringLiteral(": not a folder"),
                {},
                {}};
    if (!fs::is_directory(to, error))
        return {QStringLiteral("Cannot move into ") + destination +
                    QStringLiteral(": not a folder"),
                {},
                {}};
    // Moving into the source itself would lose track of what was moved.
    if (isSameOrInside(to, from))
        return {QStringLiteral("Cannot move ") + source + QStringLiteral(" into itself"), {}, {}};

    // Listed first, moved after: the folder is not changed while it is being read.
    std::vector<fs::path> visible;
    error.clear();
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        const fs::path name = it->path().filename();
        if (!name.native().starts_with('.'))
            visible.push_back(name);
    }
    if (error)
        return {QStringLiteral("Cannot list ") + source + QStringLiteral(": ") +
                    QString::fromStdString(error.message()),
                {},
                {}};
    std::sort(visible.begin(), visible.end());

    QStringList clashes;
    for (const fs::path &name : visible) {
        const QString target = fromPath(to / name);
        if (pathExists(target) && !haveSameContent(fromPath(from / name), target))
            clashes.append(fromPath(name));
    }
    if (!clashes.isEmpty())
        return {NameClash::textFor(destination, clashes), {}, clashes};

    for (const fs::path &name : visible) {
        if (const std::optional<QString> failure = moveOneEntry(from / name, to / name))
            return {*failure, {}, {}};
    }

    MoveOutcome outcome;
    bool anyLeft = false;
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        anyLeft = true;
        const QString name = fromPath(it->path().filename());
        if (!name.startsWith(u'.'))
            outcome.leftInSource.append(name);
    }
    outcome.leftInSource.sort();
    // Only an empty folder goes: rmdir refuses one that something arrived in just now.
    if (!error && !anyLeft)
        ::rmdir(from.c_str());
    return outcome;
}

bool move(const QString &source, const QString &destination) {
    return moveEntries(source, destination).succeeded();
}

QCoro::Task<> deleteDirectory(QString path) {
    const fs::path target = toPath(path);
    std::error_code error;
    // The future is a named local: GCC 12 destroys lambda temporaries inside a co_await
    // expression twice.
    QFuture<bool> removal = QtConcurrent::run([target, &error] {
        if (!fs::exists(fs::symlink_status(target, error))) {
            if (!error)
                error = std::make_error_code(std::errc::no_such_file_or_directory);
            return false;
        }
        fs::remove_all(target, error);
        return !error;
    });
    const bool removed = co_await removal;
    if (!removed)
        throw FileSystemError("Cannot delete " + target.string() + ": " + error.message());
}

} // namespace qorvin
