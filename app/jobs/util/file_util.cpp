#include "jobs/util/file_util.h"

#include "jobs/util/file_system_error.h"

#include <QCoroFuture>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>

namespace qorvin {

namespace fs = std::filesystem;

namespace {

fs::path toPath(const QString &path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

bool isRegularFile(const QByteArray &path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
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
            entry->d_type == DT_REG ||
            ((entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) && isRegularFile(full));
        if (regular)
            files.append({QFile::decodeName(full), QFile::decodeName(name)});
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end(),
              [](const FileReference &a, const FileReference &b) { return a.path < b.path; });
    return files;
}

bool move(const QString &source, const QString &destination) {
    const fs::path from = toPath(source);
    const fs::path to = toPath(destination);
    std::error_code error;
    if (!fs::is_directory(from, error) || !fs::is_directory(to, error))
        return false;
    // Moving into the source itself would delete what was just moved.
    if (isSameOrInside(to, from))
        return false;

    // Listed first, renamed after: the directory is not changed while it is being read.
    std::vector<fs::path> visible;
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        const fs::path name = it->path().filename();
        if (!name.native().starts_with('.'))
            visible.push_back(name);
    }
    if (error)
        return false;

    std::vector<fs::path> moved;
    for (const fs::path &name : visible) {
        fs::rename(from / name, to / name, error);
        if (error)
            return false;
        moved.push_back(name);
    }

    for (const fs::path &name : moved) {
        if (!fs::exists(fs::symlink_status(to / name, error)))
            return false;
    }
    fs::remove_all(from, error);
    return !error;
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
