#include "jobs/util/sd_cards.h"

#include <QCoroFuture>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace qorvin {

namespace {

// Adds up the sizes of the entries directly in `directory` as they are (links not followed).
qint64 sizeOfAllEntries(const QString &directory) {
    DIR *dir = ::opendir(QFile::encodeName(directory).constData());
    if (!dir)
        return 0;
    const int fd = ::dirfd(dir);
    qint64 total = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        struct stat info {};
        // An entry that goes between listing and measuring (rsync renames its temporary
        // files) simply counts 0.
        if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0)
            total += info.st_size;
    }
    ::closedir(dir);
    return total;
}

} // namespace

QList<FileReference> getCardRecordings(const QString &directory) {
    QList<FileReference> recordings = getFilesInDirectory(directory);
    recordings.removeIf([](const FileReference &file) { return file.name.startsWith(u'.'); });
    return recordings;
}

QCoro::Task<qint64> getTotalFilesSize(QString directory, FilesOf which) {
    QFuture<qint64> measuring = QtConcurrent::run([directory, which] {
        return which == FilesOf::recordings ? getTotalFilesSize(getCardRecordings(directory))
                                            : sizeOfAllEntries(directory);
    });
    const qint64 total = co_await measuring;
    co_return total;
}

} // namespace qorvin
