#include "store/staging_directories.h"

#include "files/file_util.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <uuid/uuid.h>

namespace qorvin {

namespace {

// The time a version-1 UUID was made at; invalid for any other text.
QDateTime uuidTime(const QString &text) {
    uuid_t uuid;
    const QByteArray bytes = text.toLatin1();
    if (text.size() != 36 || uuid_parse(bytes.constData(), uuid) != 0 || uuid_type(uuid) != 1)
        return {};
    timeval made{};
    uuid_time(uuid, &made);
    return QDateTime::fromMSecsSinceEpoch(qint64(made.tv_sec) * 1000 + made.tv_usec / 1000);
}

} // namespace

QList<StagingDirectory> listStagingDirectories(const QString &stagingRoot) {
    QList<StagingDirectory> found;
    const QDir::Filters folders = QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden;
    for (const QFileInfo &card : QDir(stagingRoot).entryInfoList(folders, QDir::Name)) {
        for (const QFileInfo &copy : QDir(card.filePath()).entryInfoList(folders, QDir::Name)) {
            const QList<FileReference> recordings = getFilesInDirectory(copy.filePath());
            if (recordings.isEmpty())
                continue;
            QDateTime copiedAt = uuidTime(copy.fileName());
            if (!copiedAt.isValid())
                copiedAt = copy.lastModified();
            found.append({copy.filePath(), card.fileName(), copiedAt, int(recordings.size()),
                          getTotalFilesSize(recordings)});
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const StagingDirectory &a, const StagingDirectory &b) {
                         return a.copiedAt < b.copiedAt;
                     });
    return found;
}

} // namespace qorvin
